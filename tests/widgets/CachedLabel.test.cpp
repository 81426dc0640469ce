// The cached label against a plain one, its colours after a palette switch, its bound, and
// the small hint of the hintable label.

#include <QImage>
#include <gtest/gtest.h>

#include "widgets/CachedLabel.h"

namespace {

QPalette buttonPalette(QColor button, QColor text)
{
    QPalette p;
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    return p;
}

// Centre of the pixels that differ from the corner's colour
QPointF inkCentre(const QImage& image)
{
    const QRgb bg = image.pixel(0, 0);
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != bg) {
                sx += x;
                sy += y;
                ++n;
            }
    return n ? QPointF(sx / n, sy / n) : QPointF(-1, -1);
}

TEST(CachedLabel, WithoutCacheItIsAPlainLabel)
{
    QLabel plain("Ab");
    CachedLabel cached("Ab");
    for (QLabel* label : {&plain, static_cast<QLabel*>(&cached)}) {
        label->setAlignment(Qt::AlignRight | Qt::AlignBottom);
        label->setTextFormat(Qt::PlainText);
        label->resize(80, 40);
    }
    EXPECT_EQ(plain.grab().toImage(), cached.grab().toImage());
    EXPECT_EQ(cached.nRenders(), 0);
}

TEST(CachedLabel, DrawsOnceAndFollowsThePalette)
{
    CachedLabel label("W");
    label.useCache = true;
    label.resize(60, 40);
    QFont font = label.font();
    font.setPointSize(20);
    label.setFont(font);
    label.setPalette(buttonPalette(Qt::white, Qt::black));

    QImage light = label.grab().toImage();
    label.grab();
    EXPECT_EQ(label.nRenders(), 1);
    EXPECT_EQ(light.pixel(0, 0), qRgb(255, 255, 255));
    // The glyph sits in the middle of the label
    auto centre = inkCentre(light);
    EXPECT_NEAR(centre.x(), 30, 4);
    EXPECT_NEAR(centre.y(), 20, 6);

    label.setPalette(buttonPalette(QColor(0x20, 0x20, 0x20), Qt::white));
    QImage dark = label.grab().toImage();
    EXPECT_EQ(label.nRenders(), 2);
    EXPECT_EQ(dark.pixel(0, 0), qRgb(0x20, 0x20, 0x20));

    // Another size draws the text again, in place
    label.resize(80, 40);
    label.grab();
    EXPECT_EQ(label.nRenders(), 3);
    EXPECT_EQ(label.nEntries(), 1);
}

TEST(CachedLabel, CacheIsBounded)
{
    CachedLabel label;
    label.useCache = true;
    label.resize(40, 40);
    for (int i = 0; i < 3 * CachedLabel::MAX_ENTRIES; ++i) {
        label.setText(QString::number(i));
        label.grab();
    }
    EXPECT_EQ(label.nEntries(), CachedLabel::MAX_ENTRIES);
    // The latest texts are still there
    const int before = label.nRenders();
    label.setText(QString::number(3 * CachedLabel::MAX_ENTRIES - 1));
    label.grab();
    EXPECT_EQ(label.nRenders(), before);
    // An empty text paints as a plain label
    label.setText("");
    label.grab();
    EXPECT_EQ(label.nRenders(), before);
}

TEST(HintableLabel, SmallKeepsTheMinimumHeight)
{
    HintableLabel label("Some text\nin two lines");
    label.setMinimumSize(10, 108);
    const QSize big = label.sizeHint();
    EXPECT_FALSE(label.setSmall(false));
    EXPECT_TRUE(label.setSmall(true));
    EXPECT_FALSE(label.setSmall(true));
    EXPECT_EQ(label.sizeHint(), QSize(big.width(), 108));
    EXPECT_EQ(label.minimumSizeHint().height(), 108);
    EXPECT_TRUE(label.setSmall(false));
    EXPECT_EQ(label.sizeHint(), big);
}

} // namespace
