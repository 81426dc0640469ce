// Emoji cells drawn through the picture cache look as drawn directly.

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "../draw/DrawFixture.h"
#include "widgets/EmojiCellCache.h"

namespace {

class EmojiCellCacheTest : public DrawFixture
{
};

// Largest difference of any channel
int maxDifference(const QImage& a, const QImage& b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return worst;
}

TEST_F(EmojiCellCacheTest, SameAsDirect)
{
    const uc::GlyphStyleSets sets;
    // Emoji, a text-default emoji with its marker, a letter, a picture the archive lacks
    const char32_t codes[]{0x1F600, 0x1F469, 0x2600, 0x0041, 0x1F1E6};
    EmojiCellCache cache;
    for (int ratio : {1, 2}) {
        for (char32_t code : codes) {
            QImage images[2];
            for (bool on : {false, true}) {
                cache.isOn = on;
                auto& image = images[on];
                image = QImage(QSize(60, 50) * ratio, QImage::Format_ARGB32_Premultiplied);
                image.setDevicePixelRatio(ratio);
                image.fill(Qt::white);
                QPainter painter(&image);
                for (int i = 0; i < 2; ++i) // the second time from the cache
                    cache.drawChar(&painter, QRect(5 + 10 * i, 5, 40, 40), cp(code), Qt::black,
                                   sets);
            }
            EXPECT_LE(maxDifference(images[0], images[1]), 2)
                << std::hex << unsigned(code) << " at ratio " << ratio;
        }
    }
    // One picture per emoji and ratio; the letter and the marked text emoji draw directly
    EXPECT_EQ(cache.nPictures(), 2 * 3);
}

} // namespace
