#include "draw/TempFont.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QPainterPath>
#include <QRawFont>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../ChildRun.h"
#include "draw/MemFont.h"
#include "draw/PrivateMap.h"

namespace {

const QString NOTO_DIR = "/usr/share/fonts/truetype/noto/";
const QString SERIF = NOTO_DIR + "NotoSerif-Regular.ttf";
// Its family (ID 1) is "Noto Sans CanAborig", its typographic family (ID 16) the full name.
const QString CANADIAN = NOTO_DIR + "NotoSansCanadianAboriginal-Regular.ttf";

// Sets the program-wide prefix for one test.
class PrefixScope
{
public:
    explicit PrefixScope(std::string prefix) : fOld(std::exchange(tempPrefix, std::move(prefix))) {}
    ~PrefixScope() { tempPrefix = fOld; }

private:
    std::string fOld;
};

QByteArray utf16be(const QString& s)
{
    QByteArray r;
    for (QChar c : s) {
        r.append(char(c.unicode() >> 8));
        r.append(char(c.unicode()));
    }
    return r;
}

// The "name" table of the file that Qt draws the family with, font merging off.
QByteArray nameTableDrawing(const QString& family)
{
    QFont font(family, 20);
    font.setStyleStrategy(QFont::NoFontMerging);
    return QRawFont::fromFont(font).fontTable("name");
}

// The glyph that the font's character map gives the code point, or -1
long glyphOf(const MemFont& font, char32_t cp)
{
    long glyph = -1;
    font.traverseCps([&](char32_t c, unsigned g) {
        if (c == cp)
            glyph = g;
    });
    return glyph;
}

bool allStartWith(const QStringList& families, const std::string& prefix)
{
    for (const auto& f : families)
        if (!f.startsWith(QString::fromStdString(prefix)))
            return false;
    return !families.isEmpty();
}

} // namespace

TEST(CompressedBits, SparseSetOfCodePoints)
{
    CompressedBits bits;
    EXPECT_TRUE(bits.empty());
    EXPECT_FALSE(bits.have(0x41));
    bits.add(0x41);
    bits.add(0x1F600);
    EXPECT_FALSE(bits.empty());
    struct Case
    {
        char32_t cp;
        bool have;
    };
    const Case cases[] = {{0x41, true},    {0x42, false},     {0x40, false},
                          {0x1F600, true}, {0x1F601, false},  {0x1F5FF, false},
                          {0, false},      {0x10FFFF, false}, {0xFFFFFFFF, false}};
    for (const auto& c : cases)
        EXPECT_EQ(bits.have(c.cp), c.have) << std::hex << unsigned(c.cp);
    EXPECT_EQ(bits.nSlots(), 0x1Fu + 8);
    // Far beyond the last slot: false, and nothing grows.
    EXPECT_FALSE(bits.have(0x10FFFF));
    EXPECT_EQ(bits.nSlots(), 0x1Fu + 8);
    bits.erase(0x1F600);
    bits.erase(0x10FFFF); // no block there: nothing happens
    EXPECT_FALSE(bits.have(0x1F600));
    EXPECT_TRUE(bits.have(0x41));

    CompressedBits::Block block;
    block.set(4095);
    block.set(4096); // beyond the block: ignored
    EXPECT_TRUE(block.have(4095));
    EXPECT_FALSE(block.have(4096));
    EXPECT_FALSE(block.have(0));
}

TEST(TempFont, ExpandsBesideExecutable)
{
    EXPECT_EQ(expandTempFontName("NotoSerif-Regular.ttf"),
              QDir(QCoreApplication::applicationDirPath())
                  .absoluteFilePath("Fonts/NotoSerif-Regular.ttf"));
}

TEST(TempFont, PrefixedFamiliesKeepInstalledNamesakesApart)
{
    struct Case
    {
        QString path;
        QString installedFamily;
        const char* prefix;
        char32_t covered;
    };
    const Case cases[] = {
        {SERIF, "Noto Serif", "31", 0x41},
        {CANADIAN, "Noto Sans Canadian Aboriginal", "32", 0x1401},
        {CANADIAN, "Noto Sans CanAborig", "33", 0x1401},
    };
    for (const auto& c : cases) {
        PrefixScope scope(c.prefix);
        const TempFont font = installTempFontFull(c.path, false, 0x41);
        ASSERT_GE(font.id, 0) << c.prefix;
        EXPECT_TRUE(allStartWith(font.families, c.prefix))
            << font.families.join(", ").toStdString();
        EXPECT_TRUE(font.coverage.have(c.covered));
        EXPECT_FALSE(font.coverage.have(0x10FFFF));
        // The program's copy draws under its own name; the installed name stays with the
        // installed file.
        EXPECT_FALSE(nameTableDrawing(font.families.value(0)).contains(utf16be(c.installedFamily)));
        EXPECT_TRUE(nameTableDrawing(c.installedFamily).contains(utf16be(c.installedFamily)));
    }
}

TEST(TempFont, UnpatchedRegistrations)
{
    QTemporaryDir tmp;
    const QString ttc = tmp.filePath("NotoSerif.ttc");
    ASSERT_TRUE(QFile::copy(SERIF, ttc));
    struct Case
    {
        QString path;
        std::string prefix;
        bool dehint;
        bool coverage;
        const char* why;
    };
    const Case cases[] = {
        {SERIF, "", false, false, "no prefix, no dehinting: registered as it is"},
        {ttc, "34", false, false, "collections are never patched"},
        {ttc, "", true, false, "collections are never patched, even to dehint"},
        {SERIF, "", true, true, "dehinting alone patches the file but keeps its names"},
    };
    for (const auto& c : cases) {
        PrefixScope scope(c.prefix);
        const TempFont font = installTempFontFull(c.path, c.dehint, 0xDEADBEEF);
        EXPECT_GE(font.id, 0) << c.why;
        EXPECT_EQ(font.families, QStringList{"Noto Serif"}) << c.why;
        EXPECT_EQ(!font.coverage.empty(), c.coverage) << c.why;
        EXPECT_EQ(font.coverage.have(0x25CC), c.coverage) << c.why;
    }
}

TEST(TempFont, DehintsDottedCircleOfRealFont)
{
    MemFont font;
    ASSERT_TRUE(font.load(SERIF));
    const long glyph = glyphOf(font, 0x25CC);
    ASSERT_GT(glyph, 0);
    EXPECT_TRUE(font.dehintGlyph(unsigned(glyph)));
    EXPECT_FALSE(font.dehintGlyph(unsigned(glyph))); // nothing left to remove
}

TEST(TempFont, FailuresPrintTwoLines)
{
    QTemporaryDir tmp;
    const QString truncated = tmp.filePath("Truncated.ttf");
    {
        QFile in(SERIF), out(truncated);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly));
        out.write(in.read(10));
    }
    const QString cutInTables = tmp.filePath("CutInTables.ttf");
    ASSERT_TRUE(QFile::copy(SERIF, cutInTables));
    ASSERT_TRUE(QFile::resize(cutInTables, 4096));
    const QString empty = tmp.filePath("Empty.ttf");
    ASSERT_TRUE(QFile(empty).open(QIODevice::WriteOnly));
    // A folder opens even for root, whom no file mode keeps from reading
    const QString folder = tmp.filePath("Folder.ttf");
    ASSERT_TRUE(QDir(tmp.path()).mkdir("Folder.ttf"));
    const QString missing = expandTempFontName("NoSuchFont.ttf");
    const QString missingTtc = tmp.filePath("NoSuchFont.ttc");
    struct Case
    {
        QString path;
        std::string output;
    };
    const auto cannot = [](const QString& path) {
        return "Cannot install " + path.toStdString() + "\n";
    };
    const Case cases[] = {
        {missing, "ERROR: Block <name> not found\n" + cannot(missing)},
        {folder, "ERROR: Block <name> not found\n" + cannot(folder)},
        {truncated, "ERROR: [Mems.seek] Seek past end: 12/10, former pos=6\n" + cannot(truncated)},
        {empty, "ERROR: [Mems.seek] Seek past end: 4/0, former pos=0\n" + cannot(empty)},
        {cutInTables,
         "ERROR: [Block.toBuf] File overrun in name: pos 470312+1668, file size 4096\n" +
             cannot(cutInTables)},
        {missingTtc, "Cannot install " + missingTtc.toStdString() + "\n"},
    };
    PrefixScope scope("35");
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        const TempFont font = installTempFontFull(c.path, true, 0x41);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.output);
        EXPECT_EQ(font.id, -1);
        EXPECT_TRUE(font.families.isEmpty());
        EXPECT_TRUE(font.coverage.empty());
    }
}

namespace {

// The instruction length of a simple glyph at `offset` in a "glyf" table
int instructionLength(const QByteArray& glyf, qsizetype offset)
{
    const auto word = [&](qsizetype at) {
        return (uint8_t(glyf.at(at)) << 8) | uint8_t(glyf.at(at + 1));
    };
    return word(offset + 10 + 2 * int16_t(word(offset)));
}

QRawFont rawFont(const QString& family)
{
    QFont font(family);
    font.setPixelSize(20);
    font.setStyleStrategy(QFont::NoFontMerging);
    return QRawFont::fromFont(font);
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The file is patched where Qt reads it, in memory: Qt draws the renamed font with the
// dotted circle dehinted, and the file on disk stays as it was.
TEST(TempFont, PatchesInMemoryOnly)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("NotoSerif-Regular.ttf");
    ASSERT_TRUE(QFile::copy(SERIF, path));
    const QByteArray before = fileBytes(path);

    MemFont disk;
    ASSERT_TRUE(disk.load(path));
    const long circle = glyphOf(disk, 0x25CC);
    ASSERT_GT(circle, 0);
    const auto glyph = disk.glyphData(unsigned(circle));
    const auto offset = glyph.bytes.data() - disk.findBlock("glyf").bytes.data();
    ASSERT_GT(
        instructionLength(
            QByteArray(before.data() + glyph.glyf->offset, qsizetype(glyph.glyf->length)), offset),
        0);

    PrefixScope scope("54");
    const TempFont font = installTempFontFull(path, true, 0x25CC);
    ASSERT_EQ(font.families, QStringList{"54to Serif"});
    const QRawFont drawn = rawFont(font.families.front());
    ASSERT_TRUE(drawn.isValid());
    EXPECT_TRUE(drawn.fontTable("name").contains(utf16be("54to Serif")));
    EXPECT_EQ(instructionLength(drawn.fontTable("glyf"), offset), 0);
    EXPECT_EQ(drawn.glyphIndexesForString(QString(QChar(0x25CC))), QList<quint32>{quint32(circle)});
    EXPECT_EQ(fileBytes(path), before);
}

// A program font keeps drawing whatever becomes of its file while the program runs: the
// outlines drawn are those of the file as it was installed.
TEST(TempFont, SurvivesItsFileChanging)
{
    const QString SANS = NOTO_DIR + "NotoSans-Regular.ttf";
    struct Case
    {
        const char* what;
        const char* prefix;
        std::function<bool(const QString&)> change;
    };
    const Case cases[] = {
        {"replaced by rename", "55",
         [&](const QString& path) {
             const QString other = path + ".new";
             std::error_code ec;
             return QFile::copy(SANS, other) &&
                    (std::filesystem::rename(other.toStdString(), path.toStdString(), ec), !ec);
         }},
        {"shortened", "56", [](const QString& path) { return QFile::resize(path, 4096); }},
        {"overwritten in place", "57",
         [](const QString& path) {
             QFile f(path);
             return f.open(QIODevice::ReadWrite) && f.write(QByteArray(f.size(), '\0')) == f.size();
         }},
        {"emptied and written anew", "58",
         [&](const QString& path) {
             QFile f(path);
             return f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                    f.write(fileBytes(SANS)) > 0;
         }},
    };
    QTemporaryDir tmp;
    const QRawFont original(SERIF, 20);
    const QString text = "Glyphary \u00C6\u0152\u1E9E\u0416\u03A9";
    const auto glyphs = original.glyphIndexesForString(text);
    for (const auto& c : cases) {
        const QString path = tmp.filePath(QString(c.prefix) + ".ttf");
        ASSERT_TRUE(QFile::copy(SERIF, path));
        // Installed twice: the signals of two breaks at once may come as one
        QStringList families;
        for (std::string prefix : {std::string(c.prefix), c.prefix + std::string("1")}) {
            PrefixScope scope(prefix);
            const TempFont font = installTempFontFull(path, false, 0x41);
            ASSERT_GE(font.id, 0) << c.what;
            families += font.families.front();
        }
        ASSERT_TRUE(c.change(path)) << c.what;
        // Nothing has drawn from the fonts yet: every outline is read after the change
        for (const auto& family : families) {
            const QRawFont drawn = rawFont(family);
            ASSERT_TRUE(drawn.isValid()) << c.what;
            EXPECT_EQ(drawn.glyphIndexesForString(text), glyphs) << c.what;
            for (auto glyph : glyphs)
                EXPECT_EQ(drawn.pathForGlyph(glyph), original.pathForGlyph(glyph))
                    << c.what << ", " << family.toStdString() << ", glyph " << glyph;
        }
    }
}

namespace {

// A writer that the kernel holds for a lease nobody answers waits 45 s: a few seconds mean held
constexpr int WRITER_WAIT_S = 5;

void expectOutlinesOf(const QString& original, const QString& family, const QString& text)
{
    const QRawFont from(original, 20), drawn = rawFont(family);
    ASSERT_TRUE(drawn.isValid());
    const auto glyphs = from.glyphIndexesForString(text);
    EXPECT_EQ(drawn.glyphIndexesForString(text), glyphs);
    for (auto glyph : glyphs)
        EXPECT_EQ(drawn.pathForGlyph(glyph), from.pathForGlyph(glyph)) << "glyph " << glyph;
}

// Another process opens the file for writing, as an editor or a package manager would, and
// shortens it. False when it fails, or when it is held back for seconds.
bool shortenAsWriter(const char* path, off_t size)
{
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(WRITER_WAIT_S);
        const int fd = open(path, O_WRONLY);
        _exit(fd >= 0 && ftruncate(fd, size) == 0 ? 0 : 1);
    }
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// A copy of Noto Serif in a folder that every user may write to
QString stageSerif(const QTemporaryDir& tmp)
{
    const QString path = tmp.filePath("Serif.ttf");
    if (!QFile::copy(SERIF, path) || chmod(tmp.path().toLocal8Bit().constData(), 0777) != 0 ||
        chmod(path.toLocal8Bit().constData(), 0666) != 0)
        return {};
    return path;
}

} // namespace

// In a child started by the tests below: installs the file named by the parent, shortens it
// as another program would (a writer held back by a lease nobody answers fails), then draws
// every outline read after the change.
TEST(TempFont, ChildInstallsThenShortens)
{
    const char* path = childrun::childArg();
    if (!path)
        GTEST_SKIP() << "runs in a child of the tests that follow";
    PrefixScope scope("62");
    const TempFont font = installTempFontFull(path, false, 0x41);
    ASSERT_GE(font.id, 0);
    ASSERT_TRUE(shortenAsWriter(path, 4096)) << "the writer was held back, or failed";
    ASSERT_EQ(QFileInfo(path).size(), 4096);
    expectOutlinesOf(SERIF, font.families.value(0), "Glyphary \u00C6\u0152\u1E9E\u0416\u03A9");
}

// A system-wide install started by an ordinary user: no lease on files of another owner. The
// font keeps its outlines when the file is shortened, and no signal ends the program.
TEST(TempFont, AnotherUsersFileShortened)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to start a child as another user";
    QTemporaryDir tmp;
    const QString path = stageSerif(tmp);
    ASSERT_FALSE(path.isEmpty());
    const auto r = childrun::run("TempFont.ChildInstallsThenShortens", path.toStdString(), [] {
        constexpr uid_t NOBODY = 65534;
        if (setgroups(0, nullptr) != 0 || setgid(NOBODY) != 0 || setuid(NOBODY) != 0)
            _exit(111);
    });
    EXPECT_TRUE(childrun::succeeded(r)) << r;
}

// Started with SIGIO ignored or blocked, as a parent process may leave it: the font is guarded
// or read, and a writer goes on at once.
TEST(TempFont, SignalInheritedThenFileShortened)
{
    struct Case
    {
        const char* what;
        void (*prepare)();
    };
    const Case cases[] = {
        {"SIGIO ignored", [] { signal(SIGIO, SIG_IGN); }},
        {"SIGIO blocked",
         [] {
             sigset_t set;
             sigemptyset(&set);
             sigaddset(&set, SIGIO);
             sigprocmask(SIG_BLOCK, &set, nullptr);
         }},
    };
    for (const auto& c : cases) {
        QTemporaryDir tmp;
        const QString path = stageSerif(tmp);
        ASSERT_FALSE(path.isEmpty());
        const auto r =
            childrun::run("TempFont.ChildInstallsThenShortens", path.toStdString(), c.prepare);
        EXPECT_TRUE(childrun::succeeded(r)) << c.what << ": " << r;
    }
}

// Only the main thread lives for the run: a break signalled to another thread might find
// nobody to answer it, so there the file is read, whole.
TEST(TempFont, ReadOffTheMainThread)
{
    const QByteArray file = fileBytes(SERIF);
    bool isOpen = false, isGuarded = true, isSame = false;
    std::thread([&] {
        const PrivateMap map(SERIF);
        isOpen = map.isOpen();
        isGuarded = map.isGuarded();
        isSame = QByteArray::fromRawData(map.data(), qsizetype(map.size())) == file;
    }).join();
    EXPECT_TRUE(isOpen);
    EXPECT_FALSE(isGuarded);
    EXPECT_TRUE(isSame);
}

// Every font file of the staged folder installs under the prefix.
TEST(TempFont, StagedFontsInstall)
{
    const QDir fonts(expandTempFontName(""));
    const auto files = fonts.entryList({"*.ttf", "*.otf"}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        GTEST_SKIP() << "no fonts staged in " << fonts.path().toStdString();
    PrefixScope scope("36");
    for (const auto& name : files) {
        const TempFont font = installTempFontRel(name.toStdString(), false, 0xDEADBEEF);
        EXPECT_GE(font.id, 0) << name.toStdString();
        EXPECT_TRUE(allStartWith(font.families, tempPrefix))
            << name.toStdString() << ": " << font.families.join(", ").toStdString();
        EXPECT_FALSE(font.coverage.empty()) << name.toStdString();
    }
}
