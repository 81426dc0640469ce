// The cell and sample painters: pixel checks look for structure (ink in a region, red
// pixels), not for exact images.

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include <QFontMetrics>

#include "DrawFixture.h"
#include "draw/emoji.h"
#include "draw/routines.h"
#include "uc/UcLib.h"

namespace {

using uc::DrawMethod;
using uc::EmojiDraw;

// Tests the drawing routines by painting into white images and checking structure: where ink, red
// or strongly coloured pixels fall, never whole images. blank() makes the canvas and bounds()
// returns the box of pixels passing a predicate, null when none do, which the tests read as
// "nothing drawn there". Each painting test calls one routine (drawChar, drawSpace,
// drawControlFrame, drawVertical, drawFolderTile and others) and measures the result. The
// abbreviation splitting and CharTile emoji tests check tables of cases without painting.
constexpr QRgb WHITE = 0xFFFFFFFF;

QImage blank(int w, int h, double ratio = 1)
{
    // The image is sized in physical pixels, truncated, while the device pixel ratio makes a
    // QPainter work in logical units: ratio 2 and width 60 give 120 physical pixels drawn as 60.
    // Premultiplied ARGB filled white makes every untouched pixel equal WHITE exactly.
    QImage r(int(w * ratio), int(h * ratio), QImage::Format_ARGB32_Premultiplied);
    r.setDevicePixelRatio(ratio);
    r.fill(Qt::white);
    return r;
}

// Pixels in physical coordinates
QRect bounds(const QImage& image, const std::function<bool(QRgb)>& ink, QRect area = QRect())
{
    // A null area means the whole image; a given area is scanned as is, in physical coordinates.
    if (area.isNull())
        area = image.rect();
    QRect r;
    // Each match is united in as a 1x1 rectangle; uniting with a null rectangle yields the other
    // one, so r stays null only when no pixel matches.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (ink(image.pixel(x, y)))
                r |= QRect(x, y, 1, 1);
    return r;
}

bool anyInk(QRgb c)
{
    // Every shade but pure opaque white counts, faint antialiasing included.
    return c != WHITE;
}

bool isRed(QRgb c)
{
    // Strong red with little green or blue, as a red cross is drawn, and not black or grey ink.
    return qRed(c) > 150 && qGreen(c) < 90 && qBlue(c) < 90;
}

// Clearly coloured, as emoji are and black text is not
bool isColourful(QRgb c)
{
    // Colourfulness is the spread between the strongest and weakest channel: grey antialiasing of
    // black text has equal channels and spread 0, while (255, 200, 40) spreads 215, above 60.
    const int hi = std::max({qRed(c), qGreen(c), qBlue(c)});
    const int lo = std::min({qRed(c), qGreen(c), qBlue(c)});
    return hi - lo > 60;
}

class Routines : public DrawFixture
{
protected:
    // Sets the VERT channel to 1, so that vertical scripts resolve to VERTICAL_CW or VERTICAL_CCW,
    // as the deprecation test asserts.
    static uc::GlyphStyleSets vertical()
    {
        uc::GlyphStyleSets r;
        r[uc::EcGlyphStyleChannel::VERT] = 1;
        return r;
    }
};

TEST(Abbreviations, SplitAndDivisor)
{
    struct Case
    {
        std::u8string_view text;
        AbbrLines expected;
        double divisor;
    } cases[]{
        {u8"NULL NOTE HEAD", {u8"NULL", u8"NOTE", u8"HEAD"}, 3.75},
        {u8"LONGER AB CD", {u8"LONGER", u8"AB", u8"CD"}, 3.75}, // line 3 after the 2nd space
        {u8"VS100", {u8"VS", u8"100", {}}, 2.5},                // digits at bytes 2 and 3
        {u8"ZWNBSP", {u8"ZWN", u8"BSP", {}}, 2.5},
        {u8"ZWSP", {u8"ZW", u8"SP", {}}, 2.5},
        {u8"SHY12", {u8"SHY", u8"12", {}}, 2.5},
        {u8"SW R10", {u8"SW", u8"R10", {}}, 2.5}, // index 3
        {u8"NBSP X", {u8"NBSP", u8"X", {}}, 3.0}, // index 4
        {u8"BEL", {u8"BEL", {}, {}}, 2.5},
        {u8"CR", {u8"CR", {}, {}}, 2.5},
        {u8"X", {u8"X", {}, {}}, 1.5},
        {u8"↔", {u8"↔", {}, {}}, 1.5}, // one three-byte character
        {u8"é", {u8"é", {}, {}}, 1.5}, // one two-byte character
        {u8"ABCDEFG", {u8"ABCDEFG", {}, {}}, 3.75},
        {u8"ABCDEFGHIJKLM", {u8"ABCDEFGHIJKLM", {}, {}}, 3.75}, // ten bytes and more: index 9
        {u8"TRAIL ", {u8"TRAIL", {}, {}}, 3.75},                // empty rest: one line
        {u8"", {u8"", {}, {}}, 1.5},
    };
    // Each case checks all three lines and the divisor under atAbbr; the text is printed on
    // failure to name the case.
    for (auto& c : cases) {
        auto lines = AbbrLines::split(c.text);
        const char* text = reinterpret_cast<const char*>(c.text.data());
        EXPECT_EQ(lines.line1, c.expected.line1) << text;
        EXPECT_EQ(lines.line2, c.expected.line2) << text;
        EXPECT_EQ(lines.line3, c.expected.line3) << text;
        EXPECT_EQ(lines.divisor(atAbbr), c.divisor) << text;
    }
    // atTags gives a divisor of its own, 2.1 here, different from the atAbbr values in the table.
    EXPECT_EQ(AbbrLines::split(u8"SP").divisor(atTags), 2.1);
    // A 25-high rectangle with 2.5 splits into two 15-high halves that overlap by 5: upper 0..15,
    // lower 10..25.
    RcPair pair(QRectF(0, 0, 10, 25), 2.5);
    EXPECT_EQ(pair.upper, QRectF(0, 0, 10, 15));
    EXPECT_EQ(pair.lower, QRectF(0, 10, 10, 15));
}

TEST_F(Routines, DeprecationCrossWhateverTheMethod)
{
    struct Case
    {
        char32_t code;
        DrawMethod method;
        bool vertical;
    } cases[]{
        {0x0041, DrawMethod::SAMPLE, false},          {0x0020, DrawMethod::SPACE, false},
        {0x00A0, DrawMethod::SPACE_FRAMED, false},    {0x11CB0, DrawMethod::MARCHEN, false},
        {0x0600, DrawMethod::SAMPLED_CONTROL, false}, {0x1820, DrawMethod::VERTICAL_CW, true},
        {0x10F30, DrawMethod::VERTICAL_CCW, true},    {0x1039, DrawMethod::VIRTUAL_VIRAMA, false},
        {0x0009, DrawMethod::ABBREVIATION, false},    {0x13432, DrawMethod::CUSTOM_CONTROL, false},
        {0x1F600, DrawMethod::SVG_EMOJI, false},
    };
    const QRect cell(0, 0, 48, 48);
    // With cell.right() at 47 the corner is the 9x9 square from (35, 4), where the cross is looked
    // for.
    const QRect corner(cell.right() - 12, cell.top() + 4, 9, 9);
    for (auto& c : cases) {
        // record is a copy by value, so setting its flags below leaves the character shared by
        // other tests alone.
        uc::Cp record = cp(c.code);
        auto sets = c.vertical ? vertical() : uc::GlyphStyleSets::EMPTY;
        // Guards the table: if the character resolves to another method the case would no longer
        // test the method it names.
        ASSERT_EQ(record.drawMethod(EmojiDraw::MOSTLY_GRAPHIC, sets), c.method);
        for (bool deprecated : {false, true}) {
            record.flags.setIf(uc::Cfg::DEPRECATED, deprecated);
            for (auto mode : {TableDraw::ALL, TableDraw::CUSTOM_ONLY}) {
                QImage image = blank(cell.width(), cell.height());
                {
                    QPainter p(&image);
                    drawChar(&p, cell, Fsz::TABLE, 100, record, Qt::black, mode,
                             EmojiDraw::MOSTLY_GRAPHIC, sets, UseMargins::YES);
                }
                // Only red inside the corner is counted, so a red glyph elsewhere cannot pass as
                // the cross.
                auto red = bounds(image, isRed, corner);
                if (deprecated) {
                    // At least 8 of the 9 pixels in each direction: the cross fills the corner.
                    EXPECT_GE(red.width(), 8) << std::hex << unsigned(c.code);
                    EXPECT_GE(red.height(), 8) << std::hex << unsigned(c.code);
                } else if (c.method != DrawMethod::SVG_EMOJI) {
                    EXPECT_TRUE(red.isNull()) << std::hex << unsigned(c.code);
                }
                // When only custom drawing is done, the sample's text is left to the caller; the
                // ink box must then equal the red box, both null when not deprecated.
                if (mode == TableDraw::CUSTOM_ONLY && c.method == DrawMethod::SAMPLE) {
                    // The caller drew the text: nothing but the cross
                    EXPECT_EQ(bounds(image, anyInk), red) << std::hex << unsigned(c.code);
                }
            }
        }
    }
}

TEST_F(Routines, EmojiMarker)
{
    auto& sun = cp(0x2600); // VS15 emoji, text form under MOSTLY_GRAPHIC
    ASSERT_TRUE(sun.flags.have(uc::Cfg::VS15_EMOJI));
    const QRect cell(0, 0, 60, 60);
    // The 16x16 square at the top right, x 44..59, where the emoji marker is expected.
    const QRect corner(cell.right() - 15, cell.top(), 16, 16);
    for (auto mode : {TableDraw::ALL, TableDraw::ALL_NO_EMOJI_MARK, TableDraw::CUSTOM_ONLY}) {
        QImage image = blank(60, 60);
        {
            QPainter p(&image);
            drawChar(&p, cell, Fsz::TABLE, 100, sun, Qt::black, mode, EmojiDraw::MOSTLY_GRAPHIC,
                     uc::GlyphStyleSets::EMPTY, UseMargins::YES);
        }
        // The whole image is scanned, so the containment check below also proves no colour appears
        // outside the marker's corner.
        auto colour = bounds(image, isColourful);
        if (mode == TableDraw::ALL_NO_EMOJI_MARK) {
            EXPECT_TRUE(colour.isNull());
        } else {
            EXPECT_FALSE(colour.isNull()) << int(mode);
            EXPECT_TRUE(corner.contains(colour)) << int(mode);
        }
        // Under CUSTOM_ONLY the text glyph is the caller's, so the middle is checked only in the
        // other modes.
        if (mode != TableDraw::CUSTOM_ONLY) { // the text glyph in the middle
            EXPECT_FALSE(bounds(image, anyInk, QRect(20, 20, 20, 20)).isNull()) << int(mode);
        }
    }
}

TEST_F(Routines, SvgEmojiMargins)
{
    // The picture has a margin of its own: compare the two heights
    int heights[2];
    for (auto margins : {UseMargins::NO, UseMargins::YES}) {
        QImage image = blank(30, 30);
        {
            QPainter p(&image);
            drawChar(&p, image.rect(), Fsz::TABLE, 100, cp(0x1F600), Qt::black, TableDraw::ALL,
                     EmojiDraw::GRAPHIC, uc::GlyphStyleSets::EMPTY, margins);
        }
        // The array index is int(margins), which relies on NO being 0 and YES being 1.
        heights[int(margins)] = bounds(image, anyInk).height();
    }
    EXPECT_GE(heights[0], 27) << "30 pixels, less the picture's own margin";
    // For example 28 pixels without margins should give about 22.4 with them, within 1.5.
    EXPECT_NEAR(heights[1], heights[0] * 24 / 30.0, 1.5) << "24 of 30 pixels";
}

// penWidth in the cases is width * 5/6 / 88: about 0.57 for width 60, 1.89 for 200 and 0.38 for
// 40.
TEST_F(Routines, FrameAntialiasingByPixelRatio)
{
    struct Case
    {
        double ratio;
        int width;
        bool antialiased;
        double penWidth;
    } cases[]{
        {1, 60, false, 60 * 5 / 6.0 / 88}, // thin pen stays crisp
        {1, 200, true, 200 * 5 / 6.0 / 88},
        {2, 60, true, 0.5},                // 0.57: exactly one device pixel
        {2, 40, false, 40 * 5 / 6.0 / 88}, // 0.38: one device pixel or less
    };
    for (auto& c : cases) {
        QImage image = blank(c.width, c.width, c.ratio);
        QPainter p(&image);
        // The hint starts opposite to the expected one, so the check below proves drawControlFrame
        // sets it itself rather than keeping it.
        p.setRenderHint(QPainter::Antialiasing, !c.antialiased);
        auto frame = drawControlFrame(&p, QRect(0, 0, c.width, c.width), Qt::black, Thinner::NO);
        EXPECT_EQ(p.testRenderHint(QPainter::Antialiasing), c.antialiased)
            << c.ratio << " " << c.width;
        EXPECT_DOUBLE_EQ(frame.penWidth, c.penWidth) << c.ratio << " " << c.width;
        // The frame's side is 0.7 of the cell: 42 for width 60.
        const double side = c.width * 0.7;
        EXPECT_DOUBLE_EQ(frame.frame.width(), side);
        // The painter ends before pixels are read.
        p.end();
        // A crisp frame has one shade (lighter than the colour for pens thinner than a
        // pixel), an antialiased one several
        std::set<QRgb> shades;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != WHITE)
                    shades.insert(image.pixel(x, y));
        if (c.antialiased)
            EXPECT_GT(shades.size(), 1u) << c.ratio << " " << c.width;
        else
            EXPECT_EQ(shades.size(), 1u) << c.ratio << " " << c.width;
        EXPECT_FALSE(bounds(image, anyInk).isNull());
    }
}

TEST_F(Routines, SpaceBarsShowTheAdvance)
{
    // Advance and bar height are read from this same font, so a substituted family keeps both
    // sides of the comparison consistent.
    QFont font("DejaVu Sans");
    font.setPixelSize(50);
    struct Case
    {
        char32_t code;
        bool framed;
    } cases[]{{0x2003, false}, {0x2009, false}, {0x00A0, true}, {0x200B, false}};
    for (auto& c : cases) {
        QImage image = blank(120, 80);
        {
            QPainter p(&image);
            drawSpace(&p, image.rect(), font, Qt::black, uc::FontPlace::CELL, c.framed, c.code);
        }
        auto [advance, barHeight] = spaceDimensions(font, c.code);
        // The bars are the only ink on the middle row, inside the frame if any
        const int y = 40;
        std::vector<int> inked;
        const int from = c.framed ? 35 : 0, to = c.framed ? 85 : 120; // inside a frame (32..88)
        for (int x = from; x < to; ++x)
            if (image.pixel(x, y) != WHITE)
                inked.push_back(x);
        ASSERT_GE(inked.size(), 2u) << std::hex << unsigned(c.code);
        int gap = 0; // the widest run without ink between two inked pixels
        // For example ink at x 10 and 21 gives a gap of 10 clear pixels.
        for (size_t i = 1; i < inked.size(); ++i)
            gap = std::max(gap, inked[i] - inked[i - 1] - 1);
        // The widest gap is the space between the two bars, which must equal the advance in
        // pixels.
        EXPECT_EQ(gap, advance) << std::hex << unsigned(c.code);
        // The bars are 4/5 of the font's line height: 58 gives 46 by integer division.
        EXPECT_EQ(barHeight, QFontMetrics(font).height() * 4 / 5);
    }
    // A zero-width space would draw its bars touching, so it is shown one pixel apart.
    EXPECT_EQ(spaceDimensions(font, 0x200B).first, 1) << "a zero advance shows as 1 pixel";
}

TEST_F(Routines, TagCharacters)
{
    auto draw = [](char32_t code) {
        QImage image = blank(100, 100);
        QPainter p(&image);
        drawChar(&p, image.rect(), Fsz::SAMPLE, 100, cp(code), Qt::black, TableDraw::ALL,
                 EmojiDraw::GRAPHIC, uc::GlyphStyleSets::EMPTY, UseMargins::YES);
        return image;
    };
    auto differing = [](const QImage& x, const QImage& y) {
        QRect r;
        for (int j = 0; j < x.height(); ++j)
            for (int i = 0; i < x.width(); ++i)
                if (x.pixel(i, j) != y.pixel(i, j))
                    r |= QRect(i, j, 1, 1);
        return r;
    };
    // Tag letters A and B, and the tag that begins a sequence, whose word is longer.
    const QImage a = draw(0xE0041), b = draw(0xE0042), begin = draw(0xE0001);
    // Frame square 70 x 70 from (15, 15); the text sits in its upper 60 %, the tag outline
    // is the same for all
    const QRect letters = differing(a, b);
    ASSERT_FALSE(letters.isNull());
    // 15 + 42 is the upper 60 % of the 70-pixel frame.
    EXPECT_LT(letters.bottom(), 15 + 42);
    EXPECT_GT(letters.top(), 15);
    const QRect word = differing(a, begin) & QRect(0, 15, 100, 85); // not the red cross
    EXPECT_GT(word.width(), letters.width() + 10) << "BEGIN is wider than A";
    // A strip inside the lower part of the frame, below the text, where only the outline can put
    // ink.
    EXPECT_FALSE(bounds(a, anyInk, QRect(15, 70, 70, 14)).isNull()) << "the outline";
}

TEST_F(Routines, CustomControlPictures)
{
    // Glyph pictures, grid pictures and a control without one (the frame alone)
    auto inkInside = [](char32_t code) {
        QImage image = blank(100, 100);
        {
            QPainter p(&image);
            drawCustomControl(&p, image.rect(), Qt::black, uc::FontPlace::CELL, code);
        }
        // Ink is looked for only in the central 50x50 square, where a frame alone leaves none.
        return bounds(image, anyInk, QRect(25, 25, 50, 50));
    };
    for (char32_t code : {0x303E, 0x13431, 0x1343C, 0x16F8F, 0x1BCA0, 0x13432, 0x13439, 0x1343B})
        EXPECT_FALSE(inkInside(code).isNull()) << std::hex << unsigned(code);
    // A letter has no custom picture, so only the frame is drawn, outside the central square.
    EXPECT_TRUE(inkInside(0x0041).isNull());
}

TEST_F(Routines, CharOverEmoji)
{
    QImage image = blank(100, 60);
    {
        QPainter p(&image);
        drawCharOverEmoji(&p, image.rect(), Fsz::ICON, Qt::black, 0x2600);
    }
    auto emoji = bounds(image, isColourful);
    ASSERT_FALSE(emoji.isNull());
    // The emoji marker sits in the 25x25 top-right corner, about 24 pixels high.
    EXPECT_TRUE(QRect(100 - 25, 0, 25, 25).contains(emoji)) << "top right corner";
    EXPECT_NEAR(emoji.height(), 24, 2);
    // Dark and not colourful: the black text glyph's pixels, excluding the emoji's.
    auto text = bounds(image, [](QRgb c) { return qRed(c) < 80 && !isColourful(c); });
    EXPECT_FALSE(text.isNull()) << "the text glyph";
}

TEST_F(Routines, VirtualViramaAndVertical)
{
    // Structure only: the virtual virama's circle and virama, rotated text taller than wide
    QImage image = blank(100, 100);
    {
        QPainter p(&image);
        drawChar(&p, image.rect(), Fsz::SAMPLE, 100, cp(0x1039), Qt::black, TableDraw::ALL,
                 EmojiDraw::GRAPHIC, uc::GlyphStyleSets::EMPTY, UseMargins::YES);
    }
    // The circle and virama put ink in the central 40x40 square.
    EXPECT_FALSE(bounds(image, anyInk, QRect(30, 30, 40, 40)).isNull());

    QImage wide = blank(200, 200), turned = blank(200, 200);
    // The pointer is dereferenced, so fontAt must return a font for a sample letter.
    QFont font = *fontAt(DrawMethod::SAMPLE, 50, 100, cp(0x0041));
    {
        QPainter p(&wide);
        drawVertical(&p, wide.rect(), font, 0, Qt::black, "AAAA");
        QPainter q(&turned);
        // The same text drawn at 0 and 90 degrees: the bounding box should turn from wide to tall.
        drawVertical(&q, turned.rect(), font, 90, Qt::black, "AAAA");
        // Checked while q is still active, so the routine itself must have restored the transform.
        EXPECT_EQ(q.transform(), QTransform()) << "transform restored";
    }
    auto a = bounds(wide, anyInk), b = bounds(turned, anyInk);
    EXPECT_GT(a.width(), a.height());
    EXPECT_GT(b.height(), b.width());
}

TEST_F(Routines, FolderTiles)
{
    // A skin-toned node followed by two plain emoji
    auto skinToned = [](int i) { return uc::libNodes[i].flags.have(uc::Lfg::SKIN_OR_COMPONENT); };
    int toned = -1;
    // Starts at 1 to skip the root, and stops while i + 2 stays inside the node table.
    for (int i = 1; i + 2 < uc::N_LIB_NODES && toned < 0; ++i)
        if (skinToned(i) && !skinToned(i + 1) && !skinToned(i + 2) &&
            !uc::libNodes[i + 1].value.empty() && !uc::libNodes[i + 2].value.empty())
            toned = i;
    ASSERT_GE(toned, 0);

    // A folder whose first child is skin-toned takes its tiles from the others
    uc::LibNode folder{};
    // The index is narrowed to int16_t and must fit in it.
    folder.iFirstChild = int16_t(toned);
    folder.nChildren = 3;
    auto tiles = getCharTiles(folder);
    EXPECT_EQ(tiles[0].text, uc::libNodes[toned + 1].value);
    EXPECT_EQ(tiles[1].text, uc::libNodes[toned + 2].value);
    EXPECT_TRUE(tiles[2].text.empty()) << "fewer than four: the rest stay blank";
    EXPECT_TRUE(tiles[3].text.empty());
    const int base = toned + 1;
    // The node after the toned one is a sequence, not a folder, so it yields no tiles.
    EXPECT_TRUE(getCharTiles(uc::libNodes[base])[0].text.empty()) << "a sequence node";

    // The root descends through first children to the first emoji of each group
    auto rootTiles = getCharTiles(uc::libNodes[0]);
    for (auto& t : rootTiles)
        EXPECT_FALSE(t.text.empty());
    // Descending from the root reaches the first emoji of the first group.
    EXPECT_EQ(rootTiles[0].text, std::u32string_view(U"\U0001F600"));

    QImage image = blank(64, 64);
    {
        QPainter p(&image);
        // The root's first child: the folder whose groups start with one emoji each.
        auto& emojiRoot = uc::libNodes[uc::libNodes[0].iFirstChild]; // first emoji per group
        drawFolderTile(&p, image.rect(), emojiRoot, Qt::black, uc::GlyphStyleSets::EMPTY, 1);
    }
    // The four quadrants of the 64-pixel tile, with 4-pixel edges and a 4-pixel gap; each must
    // hold a coloured emoji.
    for (auto quadrant :
         {QRect(4, 4, 26, 26), QRect(34, 4, 26, 26), QRect(4, 34, 26, 26), QRect(34, 34, 26, 26)})
        EXPECT_FALSE(bounds(image, isColourful, quadrant).isNull());
}

TEST_F(Routines, CharTileIsEmoji)
{
    uc::GlyphStyleSets sets;
    struct Case
    {
        std::u32string_view text;
        EmojiDraw emojiDraw;
        bool expected;
    } cases[]{
        {U"", EmojiDraw::GRAPHIC, false},
        {U"\U0001F468\u200D\U0001F469", EmojiDraw::GRAPHIC, true},
        {U"\U0001F468\u200D\U0001F469", EmojiDraw::CONSERVATIVE, false},
        {U"\u2600\uFE0F", EmojiDraw::TEXT, true},
        {U"\u2600", EmojiDraw::CONSERVATIVE, false},
        {U"\U0001F600", EmojiDraw::CONSERVATIVE, true},
        {U"A", EmojiDraw::GRAPHIC, false},
    };
    // A ZWJ sequence is an emoji under GRAPHIC but not CONSERVATIVE; the sun with VS16 counts even
    // under TEXT, the bare sun does not under CONSERVATIVE, while U+1F600 does; empty text and a
    // letter never count.
    for (auto& c : cases)
        EXPECT_EQ((CharTile{c.text, c.emojiDraw}.isEmoji(sets)), c.expected)
            << c.text.size() << " " << int(c.emojiDraw);
}

TEST_F(Routines, SearchIconsAndFontRole)
{
    QImage image = blank(32, 32);
    {
        QPainter p(&image);
        // With no character only the border is drawn, inside 2 pixels of the edge.
        drawSearchChar(&p, image.rect(), nullptr, Qt::black, EmojiDraw::GRAPHIC,
                       uc::GlyphStyleSets::EMPTY, 1);
    }
    EXPECT_TRUE(bounds(image, anyInk, image.rect().adjusted(2, 2, -2, -2)).isNull())
        << "border only";
    EXPECT_FALSE(bounds(image, anyInk).isNull());

    EXPECT_TRUE(fontAt(EmojiDraw::GRAPHIC, cp(0x0041), 15, uc::GlyphStyleSets::EMPTY));
    // True means a font is returned: an emoji drawn as a picture under GRAPHIC gets none, under
    // TEXT it does, and an abbreviation gets none.
    EXPECT_FALSE(fontAt(EmojiDraw::GRAPHIC, cp(0x1F600), 15, uc::GlyphStyleSets::EMPTY));
    EXPECT_TRUE(fontAt(EmojiDraw::TEXT, cp(0x1F600), 15, uc::GlyphStyleSets::EMPTY));
    EXPECT_FALSE(fontAt(DrawMethod::ABBREVIATION, 15, 100, cp(0x0009)));
}

TEST_F(Routines, TextSequencesAreDrawnAsText)
{
    // A named sequence has no picture: its icon shows the letter, not the tofu box
    const std::u32string named = U"i\u0307\u0301";
    EXPECT_FALSE(hasEmojiPicture(named));
    EXPECT_TRUE(hasEmojiPicture(U"\U0001F468\u200D\U0001F469\u200D\U0001F467"));
    QImage text = blank(32, 32), tofu = blank(32, 32);
    {
        QPainter p(&text);
        drawSearchChars(&p, text.rect(), named, Qt::black, EmojiDraw::CONSERVATIVE,
                        TableDraw::ALL_NO_EMOJI_MARK, uc::GlyphStyleSets::EMPTY, 1);
    }
    {
        // The reference the test rejects: the border plus the emoji painter's drawing of the
        // sequence at 4/5 of the height.
        QPainter p(&tofu);
        drawCharBorder(&p, tofu.rect(), Qt::black);
        emp.draw(&p, tofu.rect(), named, tofu.height() * 4 / 5, Qt::black);
    }
    EXPECT_FALSE(bounds(text, anyInk, text.rect().adjusted(2, 2, -2, -2)).isNull());
    // The icon must differ from that reference, so the named sequence was drawn as text.
    EXPECT_NE(text, tofu);
}

} // namespace
