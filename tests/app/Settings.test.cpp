/*
 * Tests of the settings code, which reads the program settings file through config::init1 to
 * choose portable or per-user folders, the palette and the debug-update fields, then reads the
 * user's config.xml through config::init2 into the block order, language, favourites and window
 * state, and writes it back with config::save. These are globals shared across tests, so SetUp
 * resets them and gives each test a temporary folder of its own. init1 must run before init2,
 * since init2 reads from the folder that init1's mode chooses; the helpers progsets and readConfig
 * keep that order.
 */
#include "app/Favs.h"
#include "app/Settings.h"
#include "myht/UpdateVer.h"
#include "widgets/WindowGeometry.h"

#include "../uc/CompletedData.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Binary mode, so the text reaches the file byte for byte.
void writeFile(const fs::path& file, std::string_view text)
{
    std::ofstream f(file, std::ios::binary);
    f << text;
}

// A missing file gives an empty string.
std::string readFile(const fs::path& file)
{
    std::ifstream f(file, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Every test starts from the program's defaults in a folder of its own; Qt's per-user folders
// point into its test area, never at the real settings.
class Settings : public CompletedData
{
protected:
    // The temporary folder and everything in it go away with the fixture.
    QTemporaryDir fTmp;
    fs::path fDir;

    void SetUp() override
    {
        CompletedData::SetUp();
        // In test mode QStandardPaths answers with test locations (their paths contain "qttest"),
        // so PerUserFolder never touches the real per-user folder.
        QStandardPaths::setTestModeEnabled(true);
        // The organization and application names make up the per-user path that QStandardPaths
        // builds.
        QCoreApplication::setOrganizationName(QString::fromUtf8(config::ORGANIZATION));
        QCoreApplication::setApplicationName(QString::fromUtf8(config::APPLICATION));
        ASSERT_TRUE(fTmp.isValid());
        fDir = fTmp.path().toStdString();
        // The globals keep what earlier tests left in them, so each is put back to its start
        // value; DebugUpdate expects "linux64|linux" to stay when no platforms are given.
        config::favs.clear();
        config::lang::wanted.clear();
        config::lang::savedStamp = 0;
        updatever::version = {};
        updatever::isDebuggingVersion = false;
        updatever::equivPlatforms = "linux64|linux";
    }

    void progsets(std::string_view xml)
    {
        writeFile(fDir / "Glyphary.xml", xml);
        config::init1(fDir);
    }

    // init1 runs first so the mode it picks decides where init2 looks; the order starts at
    // CONTINENT, which is what comes back when the file sets no valid sort.
    BlockOrder readConfig(std::string_view xml)
    {
        config::init1(fDir);
        writeFile(fDir / "config.xml", xml);
        config::window::State state;
        BlockOrder order = BlockOrder::CONTINENT;
        config::init2(state, order);
        return order;
    }
};

} // namespace

TEST_F(Settings, ProgramSettings)
{
    using dark::Setting;
    using progsets::DirMode;
    struct Case
    {
        std::string_view xml;
        DirMode dirMode;
        Setting palette;
        const char* why;
    };
    // Empty, broken or attribute-less files mean portable; '0', 'no' and '' mean the per-user
    // folder, while 'Yes' and 'true' mean portable; the palette takes only the exact lower-case
    // words, so 'Dark' falls back to AUTO.
    const Case cases[]{
        {"", DirMode::PORTABLE, Setting::AUTO, "empty file"},
        {"<program", DirMode::PORTABLE, Setting::AUTO, "broken file"},
        {"<program/>", DirMode::PORTABLE, Setting::AUTO, "no attributes: portable"},
        {"<program portable='0'/>", DirMode::APPDATA, Setting::AUTO, "shipped form"},
        {"<program portable='no'/>", DirMode::APPDATA, Setting::AUTO, "not 1/t/y"},
        {"<program portable=''/>", DirMode::APPDATA, Setting::AUTO, "empty is false"},
        {"<program portable='Yes'/>", DirMode::PORTABLE, Setting::AUTO, "Y"},
        {"<program portable='true' palette='black'/>", DirMode::PORTABLE, Setting::BLACK, ""},
        {"<program palette='dark'/>", DirMode::PORTABLE, Setting::DARK, ""},
        {"<program palette='light'/>", DirMode::PORTABLE, Setting::LIGHT, ""},
        {"<program palette='Dark'/>", DirMode::PORTABLE, Setting::AUTO, "case matters"},
        {"<program palette='purple'/>", DirMode::PORTABLE, Setting::AUTO, "unknown word"},
    };
    for (const auto& c : cases) {
        progsets(c.xml);
        EXPECT_EQ(progsets::dirMode, c.dirMode) << c.xml << " " << c.why;
        EXPECT_EQ(progsets::darkSetting, c.palette) << c.xml << " " << c.why;
        // None of these files has a debug-update element, so debugging stays off.
        EXPECT_FALSE(updatever::isDebuggingVersion) << c.xml;
    }
    EXPECT_EQ(fname::progsets, fDir / "Glyphary.xml");

    fs::remove(fDir / "Glyphary.xml");
    // Set to the other mode first, so the check shows that init1 itself picks portable when no
    // file exists.
    progsets::dirMode = DirMode::APPDATA;
    config::init1(fDir);
    EXPECT_EQ(progsets::dirMode, DirMode::PORTABLE) << "no file: portable";
}

TEST_F(Settings, DebugUpdate)
{
    // Version 0.0 and empty platforms count as not given, so nothing changes.
    progsets("<program><debug-update version='0.0' platforms=''/></program>");
    EXPECT_FALSE(updatever::isDebuggingVersion) << "0.0 and empty platforms change nothing";
    EXPECT_EQ(updatever::equivPlatforms, "linux64|linux");

    progsets("<program><debug-update platforms='x64'/></program>");
    EXPECT_TRUE(updatever::isDebuggingVersion) << "platforms alone";
    EXPECT_EQ(updatever::equivPlatforms, "x64");
    EXPECT_TRUE(updatever::version.isEmpty());

    // Reset by hand, so the next check shows the version alone turns debugging on.
    updatever::isDebuggingVersion = false;
    progsets("<program><debug-update version='v2.3.1'/></program>");
    EXPECT_TRUE(updatever::isDebuggingVersion);
    // A leading "v" is accepted and a missing fourth part becomes 0.
    EXPECT_EQ(updatever::version, (Version{2, 3, 1, 0}));
}

TEST_F(Settings, FavCodes)
{
    struct Case
    {
        std::string_view text;
        std::optional<char32_t> code;
    };
    // Hex is read regardless of case and with leading zeros; "41zz" stops at the junk and gives
    // 0x41; eight F digits fit but nine do not, while thirteen digits with leading zeros still
    // give 0x41, so the limit is the value, not the length; 0x110000 parses here and is rejected
    // only on reading the favourites.
    const Case cases[]{
        {"1f600", 0x1F600},
        {"01F600", 0x1F600},
        {"41zz", 0x41},
        {"110000", 0x110000},
        {"FFFFFFFF", 0xFFFFFFFF},
        {"FFFFFFFFF", {}},
        {"zz", {}},
        {"", {}},
        {"-1", {}},
        {"0000000000041", 0x41},
    };
    for (const auto& c : cases)
        EXPECT_EQ(config::parseFavCode(c.text), c.code) << c.text;
}

TEST_F(Settings, UserSettingsRead)
{
    progsets("<program portable='1'/>");
    auto order = readConfig(R"(<config>
        <lang v="xx" stamp="7"/>
        <view sort="code"/>
        <favs>
          <cp c="1f600"/><cp c="01F600"/><cp c="41zz"/><cp c="110000"/><cp c="FFFFFFFFF"/>
          <cp c="zz"/><cp c=""/><cp/><cp c="378"/><cp c="20"/>
        </favs>
    </config>)");
    EXPECT_EQ(order, BlockOrder::CODE);
    EXPECT_EQ(config::lang::wanted, "xx");
    EXPECT_EQ(config::lang::savedStamp, 7);
    // Out of ten cp entries three remain, in ascending order: 1F600 and 01F600 are one code, and
    // junk, empty, missing, too-big and unassigned codes are dropped.
    EXPECT_EQ(config::favs.codes(), (std::vector<char32_t>{0x20, 0x41, 0x1F600}))
        << "U+0378 has no record; repeats, junk and too-big codes are dropped";
    // Portable mode keeps the user settings in the program's own folder.
    EXPECT_EQ(path::config, fDir);

    // Sort words are case-sensitive, so 'Code' leaves the start value.
    EXPECT_EQ(readConfig("<config><view sort='Code'/></config>"), BlockOrder::CONTINENT);
    EXPECT_EQ(readConfig("<config><view sort='tech'/></config>"), BlockOrder::TECH);
    // An unclosed file is dropped whole and leaves the start value.
    EXPECT_EQ(readConfig("<config><view sort='alpha'"), BlockOrder::CONTINENT)
        << "a broken file changes nothing";
}

TEST_F(Settings, SaveWritesAscendingHex)
{
    progsets("<program/>");
    readConfig("<config/>");
    // Added out of order, so the saved order below comes from sorting.
    for (char32_t c : {0x1F600, 0x41, 0x20AC})
        config::favs.add(c);
    config::window::State state;
    config::save(state, BlockOrder::TECH);

    auto text = readFile(fDir / "config.xml");
    EXPECT_NE(text.find("<lang />"), std::string::npos) << "no language: empty lang\n" << text;
    EXPECT_NE(text.find("<view sort=\"tech\" />"), std::string::npos) << text;
    // Codes are written in upper-case hex, and in ascending order 41, 20AC, 1F600.
    auto p41 = text.find("c=\"41\""), p20ac = text.find("c=\"20AC\""),
         p1f600 = text.find("c=\"1F600\"");
    ASSERT_NE(p1f600, std::string::npos) << text;
    EXPECT_LT(p41, p20ac);
    EXPECT_LT(p20ac, p1f600);
    EXPECT_NE(text.find("\n\t<view"), std::string::npos) << "tab indentation";

    // Cleared first, so the three favourites after rereading come from the file alone.
    config::favs.clear();
    EXPECT_EQ(readConfig(text), BlockOrder::TECH) << "round trip";
    EXPECT_EQ(config::favs.size(), 3u);
}

TEST_F(Settings, PerUserFolder)
{
    // 'no' chooses the per-user folder, which init2 takes from QStandardPaths' AppDataLocation.
    progsets("<program portable='no'/>");
    config::window::State state;
    BlockOrder order = BlockOrder::CONTINENT;
    config::init2(state, order);
    const auto expected = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    EXPECT_TRUE(expected.contains("qttest")) << "test mode";
    EXPECT_EQ(path::config, fs::path(expected.toStdString()));
    EXPECT_EQ(fname::config, path::config / "config.xml");

    config::favs.add(0x263A);
    config::save(state, order);
    EXPECT_TRUE(fs::exists(fname::config));
    // That test area is shared rather than temporary, so the file is removed.
    fs::remove(fname::config);
}

TEST_F(Settings, UnwritableFolderKeepsOldFile)
{
    // A folder that cannot be made: nothing is thrown or written
    writeFile(fDir / "blocker", "x");
    // A plain file named blocker makes the folder blocker/sub impossible to create.
    path::config = fDir / "blocker" / "sub";
    fname::config = path::config / "config.xml";
    config::window::State state;
    EXPECT_NO_THROW(config::save(state, BlockOrder::CODE));
    EXPECT_FALSE(fs::exists(fname::config));

    // A folder where nothing can be created: the old file stays whole
    const fs::path locked = fDir / "locked";
    fs::create_directory(locked);
    const std::string old = "<config><favs><cp c='41'/></favs></config>";
    writeFile(locked / "config.xml", old);
    // Root ignores permission bits, so for root the folder is made immutable with chattr instead,
    // and the test is skipped where chattr fails.
    const bool isRoot = geteuid() == 0;
    const auto lockedQ = QString::fromStdString(locked.string());
    if (isRoot) {
        if (QProcess::execute("chattr", {"+i", lockedQ}) != 0)
            GTEST_SKIP() << "root and no immutable folders here";
    } else {
        // Read and search only: no file can be created in the folder.
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    }
    path::config = locked;
    fname::config = locked / "config.xml";
    config::favs.add(0x42);
    // Save must neither throw nor touch the old file when nothing can be created beside it.
    EXPECT_NO_THROW(config::save(state, BlockOrder::CODE));
    // Restored so the temporary folder can be deleted and the file read back.
    if (isRoot)
        QProcess::execute("chattr", {"-i", lockedQ});
    else
        fs::permissions(locked, fs::perms::owner_all);
    // Byte for byte the file written before the save, favourite 0x42 not added.
    EXPECT_EQ(readFile(locked / "config.xml"), old);
}
