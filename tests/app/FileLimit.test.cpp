// The program started under a low open-file limit, as a user's shell or desktop may start it:
// every program font that is staged installs and draws, system fonts and the emoji archive
// open, a connection can be made, and the settings are saved at exit.

#include "app/FmMain.h"

#include "app/Favs.h"
#include "app/Settings.h"
#include "draw/FontMatch.h"
#include "draw/PrivateMap.h"
#include "draw/TempFont.h"
#include "draw/emoji.h"
#include "uc/UcFonts.h"
#include "widgets/WindowGeometry.h"

#include "../ChildRun.h"
#include "EnglishLoaded.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTemporaryDir>

#include <cerrno>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr rlim_t LIMIT = 64;

// One glyph of the font drawn, as the first cell drawn in a font does
bool drawsGlyph(const QFont& font)
{
    QFont unmerged = font;
    unmerged.setStyleStrategy(QFont::NoFontMerging);
    const QRawFont raw = QRawFont::fromFont(unmerged);
    for (quint32 glyph = 1; raw.isValid() && glyph < 100; ++glyph)
        if (!raw.alphaMapForGlyph(glyph).isNull())
            return true;
    return false;
}

int openDescriptors()
{
    return int(QDir("/proc/self/fd").entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
}

class UnderFileLimit : public EnglishLoaded
{
};

// In a child started under the limit by the test below; the argument is the folder of the
// settings.
TEST_F(UnderFileLimit, EveryFontAndTheSettings)
{
    const char* folder = childrun::childArg();
    if (!folder)
        GTEST_SKIP() << "runs in a child of FileLimit.ProgramUnder64";
    rlimit limit = {};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    ASSERT_EQ(limit.rlim_cur, LIMIT);
    EXPECT_LE(PrivateMap::guardCap(), int(LIMIT / 4));

    addDataTexts();
    const std::string dir = folder;
    std::ofstream(dir + "/Glyphary.xml") << "<program portable='1'/>";
    config::init1(dir);
    config::window::State state;
    BlockOrder order = BlockOrder::CONTINENT;
    config::init2(state, order);
    config::favs.clear();
    config::favs.add(0x13000);

    // As the program entry starts
    FmMain window;
    window.showInfoBox = [](const InfoBox&) {};
    window.installTempPrefix();
    loc::man.add(window);
    window.configLoaded();
    window.show();

    // Every program font, as showing every block loads them
    const QDir fonts(expandTempFontName(""));
    int nStaged = 0;
    for (const auto& font : uc::fontInfo) {
        if (!uc::isFontFileName(font.family))
            continue;
        const QFont drawn = font.get(uc::FontPlace::SAMPLE, 20, {}, nullptr);
        const QString file = QString::fromUtf8(font.family.data(), qsizetype(font.family.size()));
        if (!fonts.exists(file))
            continue;
        ++nStaged;
        EXPECT_FALSE(font.failed) << file.toStdString();
        EXPECT_TRUE(drawsGlyph(drawn)) << file.toStdString();
    }
    EXPECT_GT(nStaged, int(LIMIT)) << "more program fonts than descriptors";

    // Then the rest of the program still has descriptors
    FontMatch match("Cambria");
    const auto sysFont = match.sysFontFor(U'\u0416', 20);
    ASSERT_TRUE(sysFont);
    EXPECT_TRUE(drawsGlyph(*sysFont)) << sysFont->family().toStdString();
    EXPECT_FALSE(emp.getSvg(U'\U0001F600').empty()) << "the emoji archive opens";
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    EXPECT_GE(socket, 0) << "a connection, as the update check makes";
    if (socket >= 0)
        close(socket);
    const int nOpen = openDescriptors();

    // Descriptors used up elsewhere: a guard gives its file up, and a font still installs
    std::vector<int> taken;
    for (int fd; (fd = dup(0)) >= 0;)
        taken.push_back(fd);
    EXPECT_EQ(errno, EMFILE);
    const TempFont again = installTempFontRel("NotoSerif-Regular.ttf", false, 0x41);
    EXPECT_GE(again.id, 0);
    for (int fd : taken)
        close(fd);

    window.close();
    state = {};
    state.takeFrom(window);
    config::save(state, window.blockOrder());
    QFile saved(QString::fromStdString(dir + "/config.xml"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << nOpen << " descriptors open";
    EXPECT_TRUE(saved.readAll().contains("c=\"13000\""));
    emp.shutdown();
}

} // namespace

TEST(FileLimit, ProgramUnder64)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const auto r =
        childrun::run("UnderFileLimit.EveryFontAndTheSettings", tmp.path().toStdString(), [] {
            const rlimit limit{LIMIT, LIMIT};
            if (setrlimit(RLIMIT_NOFILE, &limit) != 0)
                _exit(111);
        });
    EXPECT_TRUE(childrun::succeeded(r)) << r;
}
