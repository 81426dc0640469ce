// The custom sample widget: minimum sizes by mode, and what it paints.

#include <QFontMetrics>
#include <QImage>
#include <QPalette>
#include <gtest/gtest.h>

#include "DrawFixture.h"
#include "draw/WiCustomDraw.h"

namespace {

// Adds no members; the tests below run on DrawFixture's setup as it stands.
class WiCustomDrawTest : public DrawFixture
{
};

// Finds the bounding box of strongly coloured pixels, those whose largest and smallest channels
// differ by more than 60. Greys, black, white and a near-grey window colour drop out. For example
// (255,255,0) has a spread of 255 and counts, while (200,200,190) has a spread of 10 and does not.
// If no pixel qualifies, the result is an empty QRect.
QRect colourfulBounds(const QImage& image)
{
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            QRgb c = image.pixel(x, y);
            int hi = std::max({qRed(c), qGreen(c), qBlue(c)});
            int lo = std::min({qRed(c), qGreen(c), qBlue(c)});
            if (hi - lo > 60)
                r |= QRect(x, y, 1, 1);
        }
    return r;
}

TEST_F(WiCustomDrawTest, MinimumSizes)
{
    WiCustomDraw w;
    w.setMinimumSize(30, 20);
    w.init();

    QFont font("DejaVu Sans");
    int pixels = 20;
    // Steps the pixel size up from 21 until the font's line height is exactly 40. The values below
    // depend on that height.
    while (pixels < 60 && QFontMetrics(font).height() != 40)
        font.setPixelSize(++pixels);
    ASSERT_EQ(QFontMetrics(font).height(), 40) << "no size of the font is 40 pixels high";

    // The test expects vertical text to raise the minimum above the 30 x 20 set earlier, to 40 x
    // 32. The width of 40 matches the line height found above.
    w.setVertical(font, {}, 90);
    EXPECT_EQ(w.minimumSize(), QSize(40, 32));
    // Leaving vertical mode must bring back the minimum given to setMinimumSize, not keep the
    // enlarged one.
    w.setEmoji(U'\U0001F600');
    EXPECT_EQ(w.minimumSize(), QSize(30, 20)) << "restored";
    w.setVertical(font, {}, -90);
    // The test expects char-over-emoji, entered after vertical mode, to keep the vertical minimum
    // rather than restore the set one.
    w.setCharOverEmoji(0x2600);
    EXPECT_EQ(w.minimumSize(), QSize(40, 32)) << "kept";
    w.setAbbreviation(u8"ZWSP");
    EXPECT_EQ(w.minimumSize(), QSize(30, 20));
    EXPECT_EQ(w.mode(), WiCustomDraw::Mode::ABBREVIATION);

    QFont em("DejaVu Sans");
    em.setPixelSize(50);
    ASSERT_EQ(QFontMetrics(em).horizontalAdvance(QChar(0x2003)), 50);
    // The em space is 50 pixels wide at this size, so a width of at least 70 means the widget adds
    // at least 20 pixels around it.
    w.setSpace(em, 0x2003);
    EXPECT_GE(w.minimumWidth(), 70);
    EXPECT_EQ(w.mode(), WiCustomDraw::Mode::SPACE);
    w.setNormal();
    EXPECT_EQ(w.minimumSize(), QSize(30, 20));
}

TEST_F(WiCustomDrawTest, Painting)
{
    WiCustomDraw w;
    w.init();
    w.resize(200, 200);
    // Alpha is forced to opaque on both sides of the comparison, so only the colour channels must
    // match the window.
    const QRgb window = w.palette().color(QPalette::Window).rgb();

    // In normal mode the widget paints nothing but its background.
    const QImage normal = w.grab().toImage();
    for (int y = 0; y < normal.height(); ++y)
        for (int x = 0; x < normal.width(); ++x)
            ASSERT_EQ(normal.pixel(x, y) | 0xFF000000, window | 0xFF000000) << x << "," << y;

    // The picture has a margin of its own, a few percent
    w.setEmoji(U'\U0001F600');
    // In a 200-high widget the test expects a picture between 144 and 170 pixels high (85% to 100%
    // of 170), centred within 2 pixels of y 100.
    auto emoji = colourfulBounds(w.grab().toImage());
    EXPECT_LE(emoji.height(), 170);
    EXPECT_GE(emoji.height(), 170 * 85 / 100);
    EXPECT_NEAR(emoji.center().y(), 100, 2) << "centred";

    w.setAbbreviation(u8"NULL NOTE HEAD");
    const QImage abbr = w.grab().toImage();
    // For the abbreviation only a visible change from the blank widget is required, not any
    // particular look.
    EXPECT_NE(abbr, normal);
}

} // namespace
