// The built program under a real X server: it starts from the build tree, shows its window
// with the table filled, and ends cleanly when the window is closed, saving its settings.

#include "xprobe/XProbe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened yields an empty string, so the find checks below fail and print an
// empty config rather than stopping the test.
std::string readFile(const fs::path& file)
{
    std::ifstream f(file);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The screenshot folder is made first if missing; the result of save is not checked, so a picture
// that cannot be written never fails a test.
void saveShot(const QImage& image, const char* name)
{
    QDir dir(GLYPHARY_SCREENSHOT_DIR);
    dir.mkpath(".");
    image.save(dir.filePath(name));
}

} // namespace

TEST(ProgramUnderX, StartsShowsAndCloses)
{
    // All three XDG folders point inside this temporary home, so the run neither reads nor writes
    // the real user's data, settings or cache.
    QTemporaryDir home;
    const std::string data = home.path().toStdString();
    xprobe::Options options;
    options.command = {GLYPHARY_RUNTIME_DIR "/Glyphary"};
    options.env = {"XDG_DATA_HOME=" + data, "XDG_CONFIG_HOME=" + data + "/cfg",
                   "XDG_CACHE_HOME=" + data + "/cache"};
    const auto r = xprobe::run(options);
    // ASSERT, because without a mapped window the picture, the exit and the saved settings below
    // have nothing to check.
    ASSERT_TRUE(r.mapped) << r.error;
    // More than 50 colours tells a window filled with glyphs and text from a blank or
    // single-colour frame.
    EXPECT_GT(xprobe::countColors(r.picture), 50) << "glyphs and a description, not a blank";
    saveShot(r.picture, "x_program.png");
    EXPECT_TRUE(r.exited) << r.error;
    EXPECT_EQ(r.exitCode, 0);

    // The per-user folder, as the shipped program settings say
    const auto config = readFile(fs::path(data) / "Glyphary" / "Glyphary" / "config.xml");
    // With no settings to start from, the saved file carries the defaults: English, blocks sorted
    // by continent, and a window element for its geometry.
    EXPECT_NE(config.find("<lang v=\"en\""), std::string::npos) << config;
    EXPECT_NE(config.find("<view sort=\"continent\" />"), std::string::npos) << config;
    EXPECT_NE(config.find("<window"), std::string::npos) << config;
}

// With no settings the window takes the form's size, unless the screen is too small for it:
// at scale 2 a 1920x1080 screen has room for 960x540 of the form's 950x650
TEST(ProgramUnderX, FirstWindowFitsAtScale2)
{
    QTemporaryDir home;
    xprobe::Options options;
    options.command = {GLYPHARY_RUNTIME_DIR "/Glyphary"};
    // Only the data home is moved here; QT_SCALE_FACTOR=2 doubles every size the program asks for.
    options.env = {"XDG_DATA_HOME=" + home.path().toStdString(), "QT_SCALE_FACTOR=2"};
    const auto r = xprobe::run(options);
    ASSERT_TRUE(r.mapped) << r.error;
    saveShot(r.picture, "x_first_window_scale2.png");
    // The screen rectangle starts at the origin, so contains holds only if the whole window,
    // position and size, lies on the screen.
    const QRect screen(QPoint(0, 0), r.screen);
    EXPECT_TRUE(screen.contains(r.geometry))
        << "window " << r.geometry.x() << "," << r.geometry.y() << " " << r.geometry.width() << "x"
        << r.geometry.height() << " on a screen of " << r.screen.width() << "x"
        << r.screen.height();
    // On a 1080-high screen the window must be taller than 540, so a fit that merely shrank the
    // window to a sliver still fails.
    EXPECT_GT(r.geometry.height(), r.screen.height() / 2) << "fitted, not shrunk to nothing";
    EXPECT_GT(xprobe::countColors(r.picture), 50) << "glyphs and a description, not a blank";
    EXPECT_TRUE(r.exited) << r.error;
}

TEST(ProgramUnderX, KeepsSavedOrderAndFavourites)
{
    QTemporaryDir home;
    // The per-user folder under the data home, written before the start so the program reads these
    // settings.
    const fs::path folder = fs::path(home.path().toStdString()) / "Glyphary" / "Glyphary";
    fs::create_directories(folder);
    {
        // Single-quoted attributes, and favourites listed with 1F600 before 41, so the saved form
        // below shows both a rewrite and a reordering.
        std::ofstream(folder / "config.xml")
            << "<config><view sort='code'/><favs><cp c='1F600'/><cp c='41'/></favs></config>";
    }
    xprobe::Options options;
    options.command = {GLYPHARY_RUNTIME_DIR "/Glyphary"};
    options.env = {"XDG_DATA_HOME=" + home.path().toStdString()};
    options.settle = std::chrono::milliseconds(300);
    const auto r = xprobe::run(options);
    // Only the exit and the saved file matter here, so the run must have ended before the file is
    // read.
    ASSERT_TRUE(r.exited) << r.error;
    const auto config = readFile(folder / "config.xml");
    EXPECT_NE(config.find("<view sort=\"code\" />"), std::string::npos) << config;
    // The favourites come back in ascending code order, 41 before 1F600, the reverse of how they
    // were written in.
    EXPECT_LT(config.find("c=\"41\""), config.find("c=\"1F600\"")) << config;
}

TEST(ProgramUnderX, QaRunShowsNothingAndKeepsSettings)
{
    QTemporaryDir home;
    // The same QA switch in both spellings, a double dash with "=" and a slash with ":", each run
    // in turn against the same home.
    for (const char* arg : {"--qahttp=dump.txt", "/qafonts:dump.txt"}) {
        xprobe::Options options;
        options.command = {GLYPHARY_RUNTIME_DIR "/Glyphary", arg};
        // The HTTP dump's requests go to a closed port of this machine, not out to the
        // release host
        options.env = {"XDG_DATA_HOME=" + home.path().toStdString(),
                       "https_proxy=http://127.0.0.1:1", "http_proxy=http://127.0.0.1:1",
                       "no_proxy=", "NO_PROXY="};
        // No window is expected, so the probe is given up to 15 seconds in which one might wrongly
        // appear.
        options.mapTimeout = std::chrono::milliseconds(15000);
        const auto r = xprobe::run(options);
        EXPECT_FALSE(r.mapped) << arg;
        EXPECT_EQ(r.exitCode, 0) << arg;
        // No Glyphary folder under the data home means the QA run wrote no user settings.
        EXPECT_FALSE(fs::exists(fs::path(home.path().toStdString()) / "Glyphary")) << arg;
    }
}

TEST(ProgramUnderX, RunsWithoutLanguages)
{
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    // The program alone in a fresh folder, with no language files beside it.
    fs::copy_file(GLYPHARY_RUNTIME_DIR "/Glyphary", folder / "Glyphary");
    {
        std::ofstream(folder / "Glyphary.xml") << "<program portable='1'/>";
    }
    xprobe::Options options;
    options.command = {(folder / "Glyphary").string()};
    const auto r = xprobe::run(options);
    ASSERT_TRUE(r.mapped) << r.error;
    saveShot(r.picture, "x_no_languages.png");
    EXPECT_TRUE(r.exited) << r.error;
    EXPECT_EQ(r.exitCode, 0);
    const auto config = readFile(folder / "config.xml");
    // Without any language the saved lang element has no attribute at all.
    EXPECT_NE(config.find("<lang />"), std::string::npos) << "no language: empty\n" << config;
}
