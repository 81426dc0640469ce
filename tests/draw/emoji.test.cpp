/*
 * Tests EmojiPainter end to end. It covers rewriting skin-tone colours in SVG text and turning
 * sequences into file names and flag clones. It also draws from small archives built here: a
 * tape.bin index whose records point into numbered block entries such as 0.bin. Each archive case
 * writes a file, constructs a painter on its path, then asks it for renderers, SVG bytes or
 * drawings. Misses and damage must end in a hollow tofu box. The last group runs the shared
 * painter emp against the real art and the emoji-test.txt list.
 */
#include "draw/emoji.h"

#include "TestZip.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

namespace {

///// Helpers //////////////////////////////////////////////////////////////////////////////////

std::string toStd(const QByteArray& b)
{
    return b.toStdString();
}

QImage blank(int w, int h)
{
    // Premultiplied ARGB filled with transparency, so any alpha found later was put there by the
    // painter.
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Bounding box of pixels at least half opaque.
QRect inkBox(const QImage& image, const QRect& area)
{
    // Uniting a pixel rectangle with an empty QRect yields that pixel, so the box grows from
    // nothing. It stays empty if no pixel reaches alpha 128.
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qAlpha(image.pixel(x, y)) >= 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

QRect inkBox(const QImage& image)
{
    return inkBox(image, image.rect());
}

int inkCount(const QImage& image, const QRect& area)
{
    // Counts the same half-opaque pixels over the inclusive area, so a box from inkBox can be
    // passed straight in.
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += qAlpha(image.pixel(x, y)) >= 128;
    return n;
}

template <class Seq>
QImage drawn(EmojiPainter& painter, const Seq& what, QSize imageSize, QRect rect, int size)
{
    // Templated so one helper takes either a single char32_t or a u32string_view. Black goes in as
    // the pen colour argument.
    QImage image = blank(imageSize.width(), imageSize.height());
    QPainter p(&image);
    painter.draw(&p, rect, what, size, Qt::black);
    return image;
}

// A square that fills the whole picture, in one colour.
std::string square(std::string_view color)
{
    // The rectangle covers the whole 10 x 10 viewBox, so the ink box shows exactly where and how
    // large the picture was placed.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><rect width=\"10\" "
           "height=\"10\" fill=\"" +
           std::string(color) + "\"/></svg>";
}

// Left half red, right half blue.
const std::string HALVES = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">"
                           "<rect width=\"5\" height=\"10\" fill=\"#FF0000\"/>"
                           "<rect x=\"5\" width=\"5\" height=\"10\" fill=\"#0000FF\"/></svg>";

///// Skin-tone recolouring ////////////////////////////////////////////////////////////////////

struct RecolorCase
{
    // Printed with a failure to tell the cases apart.
    const char* reason;
    std::u32string sequence;
    std::string input, expected;
};

// Each input is run through the recolour plan worked out for its sequence and compared as text.
// Single-tone cases replace the default skin colour by the tone's colour. Two-tone cases split the
// text at the marker elements and then delete those markers.
TEST(Recolor, Table)
{
    const RecolorCase cases[]{
        {"either case of a source colour", U"\U0001F44D\U0001F3FD",
         R"~(<path fill="#FFCA28"/><path fill="#ffca28"/>)~",
         R"~(<path fill="#BA8D68"/><path fill="#BA8D68"/>)~"},
        {"medium tone: hair stops written back, then like all other #6D4C41",
         U"\U0001F9D1\U0001F3FD", R"~(<stop stop-color="#6D4C41"/><path fill="#6D4C41"/>)~",
         R"~(<stop stop-color="#613E31"/><path fill="#613E31"/>)~"},
        {"other tones: hair stops take their own slot", U"\U0001F9D1\U0001F3FC",
         R"~(<stop stop-color="#6D4C41"/><path fill="#6D4C41"/><stop stop-color="#6d4c41"/>)~",
         R"~(<stop stop-color="#BFA055"/><path fill="#AB872F"/><stop stop-color="#BFA055"/>)~"},
        {"shared slots", U"\U0001F9D1\U0001F3FE",
         R"~(#E89D07 #E89E07 #404141 #404040 #76593F #795548)~",
         R"~(#63351E #63351E #42312C #42312C #473530 #473530)~"},
        {"two markers: the part between them takes tone 1, the rest tone 2, gradients in the "
         "head follow the part that uses them; markers vanish",
         U"\U0001F9D1\U0001F3FB\u200D\U0001F91D\u200D\U0001F9D1\U0001F3FF",
         R"~(<linearGradient id="g1"><stop stop-color="#FFCA28"/></linearGradient>)~"
         R"~(<linearGradient id="g2"><stop stop-color="#FFCA28"/></linearGradient>)~"
         R"~(<path fill="#00fefe" d="M0 0"/>)~"
         R"~(<path fill="url(#g1)"/><path fill="#FFCA28"/>)~"
         R"~(<g fill="#00fefe"><path d="M1 1"/></g>)~"
         R"~(<path fill="url(#g2)"/><path fill="#FFCA28"/>)~",
         R"~(<linearGradient id="g1"><stop stop-color="#F9DDBD"/></linearGradient>)~"
         R"~(<linearGradient id="g2"><stop stop-color="#70534A"/></linearGradient>)~"
         R"~(<path fill="url(#g1)"/><path fill="#F9DDBD"/>)~"
         R"~(<path fill="url(#g2)"/><path fill="#70534A"/>)~"},
        {"a self-closing marker is cut exactly from its < to its >",
         U"\U0001F9D1\U0001F3FB\u200D\U0001F91D\u200D\U0001F9D1\U0001F3FF",
         R"~(<g/><path fill="#00fefe" d="M1/2" /><rect/>)~", R"~(<g/><rect/>)~"},
        {"no marker: colour-separated skins",
         U"\U0001F468\U0001F3FB\u200D\U0001F91D\u200D"
         U"\U0001F468\U0001F3FE",
         R"~(#100002 #10000A #10000b #200002 #20000A #20000B #FFCA28)~",
         R"~(#F9DDBD #EFB682 #B26830 #A56C43 #824624 #422319 #FFCA28)~"},
        {"three tones are not recoloured",
         U"\U0001F468\U0001F3FB\u200D\U0001F469\U0001F3FC\u200D\U0001F467\U0001F3FD",
         R"~(#FFCA28)~", R"~(#FFCA28)~"},
    };
    for (const auto& c : cases) {
        QByteArray bytes = QByteArray::fromStdString(c.input);
        // checkForRecolor plans the colour swap for the sequence and runOn rewrites the bytes in
        // place.
        EmojiPainter::checkForRecolor(c.sequence).runOn(bytes);
        EXPECT_EQ(toStd(bytes), c.expected) << c.reason;
    }
}

// Expects a lone modifier, a sequence with no modifier, and three modifiers to give no plan. A
// single tone gives one library. The cases map U+1F3FB to index 0, U+1F3FD to 2 and U+1F3FF to 4.
TEST(Recolor, CheckForRecolor)
{
    struct Case
    {
        std::u32string sequence;
        std::u32string name; // empty = no recolouring
        int tone1, tone2;    // index into allRecolors, -1 = none
    };
    const Case cases[]{
        {U"\U0001F3FB", U"", -1, -1}, // the modifier alone
        {U"\U0001F44D", U"", -1, -1},
        {U"\U0001F44D\uFE0F", U"", -1, -1},
        {U"\U0001F44D\U0001F3FD", U"\U0001F44D", 2, -1},
        {U"\U0001F9D1\U0001F3FB\u200D\U0001F91D\u200D\U0001F9D1\U0001F3FF",
         U"\U0001F9D1\u200D\U0001F91D\u200D\U0001F9D1", 0, 4},
        {U"\U0001F3FB\U0001F3FC\U0001F3FD", U"", -1, -1},
    };
    for (const auto& c : cases) {
        const RecolorInfo r = EmojiPainter::checkForRecolor(c.sequence);
        // Pointer subtraction turns a library pointer into its index in allRecolors; null becomes
        // -1.
        const auto index = [](const RecolorLib* lib) {
            return lib ? int(lib - allRecolors.data()) : -1;
        };
        EXPECT_EQ(index(r.lib1), c.tone1);
        EXPECT_EQ(index(r.lib2), c.tone2);
        // The expected name is the sequence without its modifiers, and it is checked only when a
        // plan exists.
        if (r.lib1) {
            EXPECT_TRUE(r.name == c.name);
        }
    }
}

TEST(Recolor, RecolorIdTouchesOnlyTheDefiningElement)
{
    QByteArray bytes = R"~(<radialGradient id="a" r="1"><stop stop-color="#FFCA28"/>)~"
                       R"~(</radialGradient><path fill="#FFCA28"/>)~";
    // recolorId reports whether the id was found. It rewrites colours only inside the element that
    // defines the id, so the later path keeps #FFCA28.
    EXPECT_TRUE(allRecolors[0].recolorId(bytes, "a"));
    EXPECT_FALSE(allRecolors[0].recolorId(bytes, "b"));
    EXPECT_EQ(toStd(bytes), R"~(<radialGradient id="a" r="1"><stop stop-color="#F9DDBD"/>)~"
                            R"~(</radialGradient><path fill="#FFCA28"/>)~");
}

///// Names and clones /////////////////////////////////////////////////////////////////////////

TEST(EmojiNames, FileNames)
{
    // Expected names are lowercase hex code points joined by hyphens plus the suffix. U+FE0F is
    // dropped, so "#" keycap becomes 23-20e3.
    const std::pair<std::u32string, std::string_view> cases[]{
        {U"\U0001F600", "1f600.svg"},
        {U"\u2764\uFE0F", "2764.svg"},
        {U"\U0001F3F3\uFE0F\u200D\U0001F308", "1f3f3-200d-1f308.svg"},
        {U"#\uFE0F\u20E3", "23-20e3.svg"},
        {U"\U0001F468\u200D\U0001F469", "1f468-200d-1f469.svg"},
    };
    // 80 bytes is ample for every case above.
    char buf[80];
    for (const auto& [sequence, name] : cases)
        EXPECT_EQ(EmojiPainter::getFileName(buf, sequence, ".svg"), name);

    // "1f600.svg" is 9 characters, so 10 bytes fit with the terminator. A span of 9 leaves no room
    // for the terminator and must throw, as must 20 copies of 6-byte "1f600-" (120 bytes) in 80.
    char exact[10]; // "1f600.svg" and its zero
    EXPECT_EQ(EmojiPainter::getFileName(exact, U"\U0001F600", ".svg"), "1f600.svg");
    EXPECT_THROW(EmojiPainter::getFileName(std::span(exact, 9), U"\U0001F600", ".svg"),
                 std::logic_error);
    EXPECT_THROW(EmojiPainter::getFileName(std::span(exact, 3), U"\U0001F600", ".svg"),
                 std::logic_error);
    EXPECT_THROW(EmojiPainter::getFileName(buf, std::u32string(20, U'\U0001F600'), ".svg"),
                 std::logic_error);
}

TEST(EmojiNames, FlagClones)
{
    const std::pair<std::u32string_view, std::u32string_view> cases[]{
        {U"\U0001F1E7\U0001F1FB", U"\U0001F1F3\U0001F1F4"}, // BV -> NO
        {U"\U0001F1F8\U0001F1EF", U"\U0001F1F3\U0001F1F4"}, // SJ -> NO
        {U"\U0001F1FA\U0001F1F2", U"\U0001F1FA\U0001F1F8"}, // UM -> US
        {U"\U0001F1EA\U0001F1E6", U"\U0001F1EA\U0001F1F8"}, // EA -> ES
        {U"\U0001F1F3\U0001F1F4", U"\U0001F1F3\U0001F1F4"}, // NO itself
        {U"\U0001F1E7\U0001F1FB\uFE0F", U"\U0001F1E7\U0001F1FB\uFE0F"},
    };
    // followClone maps a clone flag to the flag drawn in its place and leaves others unchanged. A
    // trailing U+FE0F makes the sequence no clone.
    for (const auto& [flag, drawnAs] : cases)
        EXPECT_TRUE(EmojiPainter::followClone(flag) == drawnAs);
}

///// The painter over small archives //////////////////////////////////////////////////////////

class EmojiArchive : public ::testing::Test
{
protected:
    // A fresh folder per test, deleted with the fixture.
    QTemporaryDir fDir;

    QString path() const { return fDir.filePath("emoji.zip"); }

    // Files packed one after another into block 0, indexed in the order given.
    void write(const std::vector<std::pair<std::string, std::string>>& files)
    {
        std::string block;
        std::vector<testzip::TapeRecord> records;
        for (const auto& [name, svg] : files) {
            // Each record starts where the block ends so far. Files of 100 and 50 bytes give
            // records (0, 0, 100) and (0, 100, 50).
            records.push_back({0, uint32_t(block.size()), uint32_t(svg.size()), name});
            block += svg;
        }
        // The archive holds just tape.bin and the one block 0.bin.
        ASSERT_TRUE(testzip::write(path().toStdString(),
                                   {{"tape.bin", testzip::tape(records)}, {"0.bin", block}}));
    }
};

TEST_F(EmojiArchive, PictureHeightAndPlace)
{
    write({{"1f7e5.svg", square("#FF0000")}});
    EmojiPainter painter(path());
    // size 34 in a 40-pixel rectangle: 34 high, 3 pixels down, centred across
    EXPECT_EQ(inkBox(drawn(painter, U'\U0001F7E5', {40, 40}, {0, 0, 40, 40}, 34)),
              QRect(3, 3, 34, 34));
    // The rectangle's origin shifts the picture by the same amount: 10 + 3 = 13 across and 5 + 3 =
    // 8 down.
    EXPECT_EQ(inkBox(drawn(painter, U'\U0001F7E5', {60, 50}, {10, 5, 40, 40}, 34)),
              QRect(13, 8, 34, 34));
    // A size at or above the rectangle's height fills the 40-pixel rectangle rather than spilling
    // past it.
    for (int size : {40, 50})
        EXPECT_EQ(inkBox(drawn(painter, U'\U0001F7E5', {40, 40}, {0, 0, 40, 40}, size)),
                  QRect(0, 0, 40, 40));
    // the picture keeps its shape in a wide rectangle
    EXPECT_EQ(inkBox(drawn(painter, U'\U0001F7E5', {100, 40}, {0, 0, 100, 40}, 40)),
              QRect(30, 0, 40, 40));
}

// An empty index makes every lookup miss, so the painter falls back to the tofu box.
TEST_F(EmojiArchive, TofuBox)
{
    write({});
    EmojiPainter painter(path());
    // 30 x 60: d = min(36, 25) = 25, a box 16.67 x 25 centred, pen 0.625; the stroke's outer
    // edges land on whole device pixels
    const std::pair<double, QRect> cases[]{
        {1.0, QRect(6, 17, 18, 26)},  // thin pen: no antialiasing
        {2.0, QRect(13, 34, 34, 52)}, // in device pixels; 1.25 device pixels wide: antialiased
    };
    for (const auto& [ratio, expected] : cases) {
        // At ratio 2 the image is 60 x 120 device pixels, while the painter still draws in the 30
        // x 60 logical rectangle.
        QImage image = blank(int(30 * ratio), int(60 * ratio));
        image.setDevicePixelRatio(ratio);
        {
            QPainter p(&image);
            painter.draw(&p, QRect(0, 0, 30, 60), U'\U0001F600', 60, Qt::black);
        }
        const QRect box = inkBox(image);
        EXPECT_EQ(box, expected) << ratio;
        // Shrinking the box by 2 pixels on each side leaves its inside, which must be empty for a
        // frame.
        EXPECT_EQ(inkCount(image, box.adjusted(2, 2, -2, -2)), 0) << "a frame, not a filled box";
    }
}

TEST_F(EmojiArchive, MirrorsFacingRight)
{
    write({{"1f3c3.svg", HALVES}});
    EmojiPainter painter(path());
    const std::u32string right = U"\U0001F3C3\u200D\u27A1\uFE0F";
    // HALVES puts red on the left, so in the rectangle from x 10 to 50, x 15 falls on red when
    // unmirrored and on blue when flipped.
    const QImage plain = drawn(painter, U'\U0001F3C3', {60, 40}, {10, 0, 40, 40}, 40);
    const QImage mirrored =
        drawn(painter, std::u32string_view(right), {60, 40}, {10, 0, 40, 40}, 40);
    EXPECT_EQ(qRed(plain.pixel(15, 20)), 255);
    EXPECT_EQ(qBlue(mirrored.pixel(15, 20)), 255) << "flipped";
    EXPECT_EQ(qRed(mirrored.pixel(45, 20)), 255);
    EXPECT_EQ(inkBox(mirrored), inkBox(plain)) << "in the same place";

    // The right-facing suffix on its own names no picture.
    EXPECT_EQ(painter.getRenderer(std::u32string_view(U"\u200D\u27A1\uFE0F")).renderer, nullptr)
        << "the suffix alone";
    const SvgThing thing = painter.getRenderer(std::u32string_view(right));
    EXPECT_TRUE(thing.mirror);
    // The suffix reuses the base renderer with a mirror flag instead of loading a second picture.
    EXPECT_EQ(thing.renderer, painter.getRenderer(U'\U0001F3C3').renderer);
}

TEST_F(EmojiArchive, RecoloursMissingSkinTones)
{
    // The base file uses the default skin colour #FFCA28; the light-tone file has its own green
    // art.
    write({{"1f44d.svg", square("#FFCA28")}, {"1f44d-1f3fb.svg", square("#00FF00")}});
    EmojiPainter painter(path());
    const QColor medium =
        drawn(painter, std::u32string_view(U"\U0001F44D\U0001F3FD"), {10, 10}, {0, 0, 10, 10}, 10)
            .pixelColor(5, 5);
    // Medium tone has no file, so the base is recoloured as in the Table case.
    EXPECT_EQ(medium.name(), "#ba8d68");
    const QColor own =
        drawn(painter, std::u32string_view(U"\U0001F44D\U0001F3FB"), {10, 10}, {0, 0, 10, 10}, 10)
            .pixelColor(5, 5);
    EXPECT_EQ(own.name(), "#00ff00") << "a file of its own wins";

    // A second request for the same recoloured sequence must return the cached renderer.
    const SvgThing first = painter.getRenderer(std::u32string_view(U"\U0001F44D\U0001F3FD"));
    EXPECT_EQ(painter.getRenderer(std::u32string_view(U"\U0001F44D\U0001F3FD")).renderer,
              first.renderer);
    EXPECT_EQ(painter.getRenderer(std::u32string_view(U"\U0001F44E\U0001F3FD")).renderer, nullptr)
        << "no base file";
    // canDraw goes by whether the base code point has a picture.
    EXPECT_TRUE(painter.canDraw(0x1F44D));
    EXPECT_FALSE(painter.canDraw(0x1F44E));
    // A trailing U+FE0F resolves to the plain code point's renderer.
    EXPECT_EQ(painter.getRenderer(std::u32string_view(U"\U0001F44D\uFE0F")).renderer,
              painter.getRenderer(U'\U0001F44D').renderer);
}

TEST_F(EmojiArchive, EmptyIndex)
{
    // An index with a count of zero and no block entry at all.
    ASSERT_TRUE(testzip::write(path().toStdString(), {{"tape.bin", testzip::tape({})}}));
    EmojiPainter painter(path());
    EXPECT_EQ(painter.tapeSize(), 0u);
    // The test expects one block slot even though the archive has no 0.bin.
    EXPECT_EQ(painter.nSubtapes(), 1u);
    EXPECT_TRUE(painter.getSvg(U'\U0001F600').empty());
}

// One broken archive and the error line the painter must print for it.
struct DamageCase
{
    const char* reason;
    testzip::Entries entries; // no entries: no archive at all
    const char* error;        // expected on standard output, or null
};

TEST_F(EmojiArchive, DamageGivesTofu)
{
    const std::string svg = square("#FF0000");
    const auto len = uint32_t(svg.size());
    // Both records point at the same bytes, so only the name decides which one is found.
    const std::string twoRecords =
        testzip::tape({{0, 0, len, "1f600.svg"}, {0, 0, len, "1f601.svg"}});
    // Cutting 3 bytes leaves the second name as "1f601." while the count still says 2. The last
    // record must be dropped rather than read past the end.
    const DamageCase cases[]{
        {"no archive", {}, "ERROR: Cannot open"},
        {"no tape.bin", {{"0.bin", svg}}, "ERROR: No tape.bin"},
        {"tape.bin cut inside the second name",
         {{"tape.bin", twoRecords.substr(0, twoRecords.size() - 3)}, {"0.bin", svg}},
         nullptr},
        {"tape.bin cut inside the count", {{"tape.bin", "\x02"}, {"0.bin", svg}}, nullptr},
        {"a record beyond its block",
         {{"tape.bin", testzip::tape({{0, 1, len, "1f601.svg"}})}, {"0.bin", svg}},
         "ERROR: Subtape too short!"},
        {"offset plus length beyond 32 bits",
         {{"tape.bin", testzip::tape({{0, 0xFFFFFFF0u, 0x20, "1f601.svg"}})}, {"0.bin", svg}},
         "ERROR: Subtape too short!"},
        {"a missing block",
         {{"tape.bin", testzip::tape({{1, 0, len, "1f601.svg"}})}, {"0.bin", svg}},
         nullptr},
        {"a block that is no zip entry but junk",
         {{"tape.bin", testzip::tape({{0, 0, len, "1f601.svg"}})}, {"0.bin", "junk"}},
         "ERROR: Subtape too short!"},
    };
    for (const auto& c : cases) {
        // The previous case's archive is removed so that "no archive" really finds none.
        if (c.entries.empty())
            QFile::remove(path());
        else
            ASSERT_TRUE(testzip::write(path().toStdString(), c.entries));
        EmojiPainter painter(path());
        // Output is captured around the drawing, where the test expects the error lines to appear.
        testing::internal::CaptureStdout();
        const QImage image = drawn(painter, U'\U0001F601', {30, 60}, {0, 0, 30, 60}, 60);
        const std::string out = testing::internal::GetCapturedStdout();
        // Whatever the damage, the result is the same tofu box as TofuBox gives at ratio 1.
        EXPECT_EQ(inkBox(image), QRect(6, 17, 18, 26)) << c.reason << ": the tofu box";
        if (c.error) {
            EXPECT_NE(out.find(c.error), std::string::npos) << c.reason << ": " << out;
        }
    }
    // the record before the cut still draws
    ASSERT_TRUE(testzip::write(
        path().toStdString(),
        {{"tape.bin", twoRecords.substr(0, twoRecords.size() - 3)}, {"0.bin", svg}}));
    EmojiPainter painter(path());
    // The cut index keeps only its first, whole record.
    EXPECT_EQ(painter.tapeSize(), 1u);
    EXPECT_NE(painter.getRenderer(U'\U0001F600').renderer, nullptr);
}

TEST_F(EmojiArchive, NameTooLongIsAMiss)
{
    write({{"1f600.svg", square("#FF0000")}});
    EmojiPainter painter(path());
    testing::internal::CaptureStdout();
    // 16 x 6 bytes is 96, which does not fit the 80-byte name buffer. The painter must report that
    // and miss, not throw.
    const std::u32string longest(16, U'\U0001F600'); // 16 x 6 bytes do not fit 80
    EXPECT_EQ(painter.getRenderer(std::u32string_view(longest)).renderer, nullptr);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("ERROR: [getSvg] Buffer overrun"),
              std::string::npos);
}

TEST_F(EmojiArchive, ShutdownReleasesRenderers)
{
    write({{"1f600.svg", square("#FF0000")}, {"1f600-1f600.svg", square("#FF0000")}});
    EmojiPainter painter(path());
    int alive = 0;
    for (QSvgRenderer* r :
         {painter.getRenderer(U'\U0001F600').renderer,
          painter.getRenderer(std::u32string_view(U"\U0001F600\U0001F600")).renderer}) {
        ASSERT_NE(r, nullptr);
        ++alive;
        // Each destroyed signal lowers the count, so zero means shutdown deleted both renderers.
        QObject::connect(r, &QObject::destroyed, [&alive] { --alive; });
    }
    painter.shutdown();
    EXPECT_EQ(alive, 0);
    // After shutdown a request loads the picture again.
    EXPECT_NE(painter.getRenderer(U'\U0001F600').renderer, nullptr) << "usable again";
}

///// The real archive /////////////////////////////////////////////////////////////////////////

std::u32string parseCodes(const std::string& text)
{
    std::u32string seq;
    std::istringstream in(text);
    std::string code;
    // Reads whitespace-separated hex code points, as in the first field of emoji-test.txt.
    while (in >> code)
        seq += char32_t(std::stoul(code, nullptr, 16));
    return seq;
}

TEST(EmojiRealArchive, EveryRgiSequenceHasAPicture)
{
    // GLYPHARY_UCD_DIR comes from the build and points at the Unicode data files.
    std::ifstream in(GLYPHARY_UCD_DIR "/emoji/emoji-test.txt");
    ASSERT_TRUE(in);
    // Keeps only lines whose status is fully-qualified or component. The first group holds the
    // code points before the semicolon.
    const std::regex line(R"~(^([0-9A-F ]+?)\s*;\s*(fully-qualified|component)\s*#.*)~");
    std::string text;
    int n = 0;
    std::smatch m;
    while (std::getline(in, text)) {
        if (!std::regex_match(text, m, line))
            continue;
        ++n;
        // Every such sequence must give non-empty SVG bytes, directly or through clones, tones or
        // mirroring.
        EXPECT_FALSE(emp.getSvg(std::u32string_view(parseCodes(m[1]))).empty()) << m[1];
    }
    EXPECT_EQ(n, 3972); // 3,963 fully-qualified and 9 components
}

TEST(EmojiRealArchive, FlagClonesDrawAnotherFlag)
{
    const std::pair<std::u32string_view, std::u32string_view> cases[]{
        {U"\U0001F1E7\U0001F1FB", U"\U0001F1F3\U0001F1F4"}, // BV -> NO
        {U"\U0001F1F8\U0001F1EF", U"\U0001F1F3\U0001F1F4"}, // SJ -> NO
        {U"\U0001F1FA\U0001F1F2", U"\U0001F1FA\U0001F1F8"}, // UM -> US
    };
    for (const auto& [flag, drawnAs] : cases) {
        const std::string_view svg = emp.getSvg(flag);
        EXPECT_FALSE(svg.empty());
        // A clone gives the very bytes of the flag it is drawn as, not a copy.
        EXPECT_EQ(svg.data(), emp.getSvg(drawnAs).data());
    }
}

TEST(EmojiRealArchive, PreparedArtDrawsWhole)
{
    // As packaged, Qt draws these wrong: the right cheek's gradient inherits through href
    // (no blush), the forehead's stops are rgba() colours (black).
    struct Case
    {
        const char* what;
        std::u32string_view sequence;
        QPoint at; // in 128 x 128
        QColor expected;
    };
    const Case cases[]{
        {"blush on the right cheek", U"\U0001F60A", {97, 72}, QColor(0xfd, 0x90, 0x3b)},
        {"blue forehead", U"\U0001F630", {64, 14}, QColor(0x65, 0x80, 0xf3)},
    };
    for (const auto& c : cases) {
        // On white, with a total channel error under 48, the test checks that the gradients were
        // prepared to draw the intended colour.
        QImage image(128, 128, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            emp.draw(&p, image.rect(), c.sequence, 128, Qt::black);
        }
        const QColor got = image.pixelColor(c.at);
        EXPECT_LT(std::abs(got.red() - c.expected.red()) +
                      std::abs(got.green() - c.expected.green()) +
                      std::abs(got.blue() - c.expected.blue()),
                  48)
            << c.what << ": " << got.name().toStdString();
    }
}

TEST(EmojiRealArchive, FacingRightIsTheBaseMirrored)
{
    const QRect rect(0, 0, 64, 64);
    const QImage base = drawn(emp, U'\U0001F3C3', {64, 64}, rect, 64);
    const QImage right =
        drawn(emp, std::u32string_view(U"\U0001F3C3\u200D\u27A1\uFE0F"), {64, 64}, rect, 64);
    // The flip is horizontal only.
    const QImage expected = base.mirrored(true, false);
    // At least 409 inked pixels (a tenth of the cell) keep the comparison from passing on a
    // near-empty picture.
    ASSERT_GT(inkCount(base, rect), 64 * 64 / 10);
    int differing = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            differing += std::abs(qAlpha(right.pixel(x, y)) - qAlpha(expected.pixel(x, y))) > 64;
    EXPECT_LT(differing, 64) << "at most an antialiased edge pixel here and there";
    EXPECT_NE(right, base);
}

TEST(EmojiRealArchive, Screenshot)
{
    struct Cell
    {
        const char* what;
        std::u32string sequence;
        bool missing;
    };
    const Cell cells[]{
        {"grinning face", U"\U0001F600", false},
        {"family", U"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466", false},
        {"person, medium skin", U"\U0001F9D1\U0001F3FD", false},
        {"BV flag", U"\U0001F1E7\U0001F1FB", false},
        {"runner facing right", U"\U0001F3C3\u200D\u27A1\uFE0F", false},
        {"night with stars (clip paths)", U"\U0001F303", false},
        {"missing sequence", U"\U0001F600\u200D\U0001F600", true},
    };
    // Seven 128-pixel cells side by side. Each picture is drawn at size 102 (128 * 4 / 5).
    constexpr int CELL = 128;
    QImage image(CELL * int(std::size(cells)), CELL, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        for (size_t i = 0; i < std::size(cells); ++i)
            emp.draw(&p, QRect(int(i) * CELL, 0, CELL, CELL),
                     std::u32string_view(cells[i].sequence), CELL * 4 / 5, Qt::black);
    }
    // The screenshot goes beside the test executable, for a person to inspect.
    const QString folder = QCoreApplication::applicationDirPath() + "/screenshots";
    QDir().mkpath(folder);
    EXPECT_TRUE(image.save(folder + "/emoji.png"));

    for (size_t i = 0; i < std::size(cells); ++i) {
        int ink = 0;
        for (int y = 0; y < CELL; ++y)
            for (int x = int(i) * CELL; x < int(i + 1) * CELL; ++x)
                ink += image.pixel(x, y) != qRgb(255, 255, 255);
        if (cells[i].missing)
            EXPECT_TRUE(ink > 0 && ink < CELL * CELL / 20) << cells[i].what << ": a thin box";
        else
            EXPECT_GT(ink, CELL * CELL / 8) << cells[i].what;
    }
}

} // namespace
