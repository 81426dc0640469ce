// A picture of every drawing method in table cells and at sample size, at device pixel ratios
// 1 and 2, saved as screenshots/drawing-dpr<N>.png beside the test for people to look at.

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "DrawFixture.h"
#include "draw/routines.h"

namespace {

class DrawingScreenshot : public DrawFixture
{
};

TEST_F(DrawingScreenshot, EveryMethod)
{
    // One item per drawing method; vertical turns on the VERT glyph-style channel for that item.
    struct Item
    {
        char32_t code;
        bool vertical;
    };
    const Item items[]{
        {0x0041, false},  // SAMPLE
        {0x2003, false},  // SPACE
        {0x00A0, false},  // SPACE_FRAMED
        {0x11CB0, false}, // MARCHEN
        {0x0600, false},  // SAMPLED_CONTROL
        {0x1820, true},   // VERTICAL_CW
        {0x10F30, true},  // VERTICAL_CCW
        {0x1039, false},  // VIRTUAL_VIRAMA
        {0x200B, false},  // ABBREVIATION
        {0x1343C, false}, // CUSTOM_CONTROL (an Egyptian format control)
        {0x13439, false}, // the same, a grid picture
        {0x1F600, false}, // SVG_EMOJI
        {0x0149, false},  // deprecated
        {0x2600, false},  // VS15 emoji: text with the marker
        {0xE0041, false}, // tag
    };
    constexpr int N = int(std::size(items));
    // Each item gets a 150-pixel column: a 44-pixel table cell centred at the top, a label row,
    // the 150-pixel sample, then another label row. With 15 items the picture is 2250 by 222
    // logical pixels.
    constexpr int CELL = 44, SAMPLE = 150, LABEL = 14;
    const int width = N * SAMPLE;
    const int height = CELL + LABEL + SAMPLE + LABEL;

    const QString folder = QCoreApplication::applicationDirPath() + "/screenshots";
    QDir().mkpath(folder);
    for (int ratio : {1, 2}) {
        // The image is allocated in device pixels (4500 by 444 at ratio 2); the device pixel ratio
        // lets all painting below use logical coordinates.
        QImage image(width * ratio, height * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            QFont labelFont("DejaVu Sans");
            labelFont.setPixelSize(10);
            for (int i = 0; i < N; ++i) {
                uc::GlyphStyleSets sets;
                if (items[i].vertical)
                    sets[uc::EcGlyphStyleChannel::VERT] = 1;
                auto& record = cp(items[i].code);
                const int x = i * SAMPLE;
                // The cell is centred in the column: (150 - 44) / 2 = 53 pixels in from the
                // column's left edge.
                const QRect cell(x + (SAMPLE - CELL) / 2, 0, CELL, CELL);
                const QRect sample(x, CELL + LABEL, SAMPLE, SAMPLE);
                drawCharBorder(&p, cell, Qt::black);
                drawChar(&p, cell, Fsz::TABLE, 100, record, Qt::black, TableDraw::ALL,
                         uc::EmojiDraw::MOSTLY_GRAPHIC, sets, UseMargins::YES);
                drawCharBorder(&p, sample, Qt::black);
                drawChar(&p, sample, Fsz::SAMPLE, 100, record, Qt::black, TableDraw::ALL,
                         uc::EmojiDraw::MOSTLY_GRAPHIC, sets, UseMargins::YES);
                p.setFont(labelFont);
                p.setPen(Qt::darkGray);
                // Prints the code as at least four upper-case hex digits, e.g. 0x41 gives
                // "U+0041".
                const QString label =
                    QString("U+%1").arg(unsigned(items[i].code), 4, 16, QChar('0')).toUpper();
                p.drawText(QRect(x, CELL, SAMPLE, LABEL), Qt::AlignCenter, label);
                // The same label goes into the last row, under the sample.
                p.drawText(QRect(x, height - LABEL, SAMPLE, LABEL), Qt::AlignCenter, label);
            }
        }
        EXPECT_TRUE(image.save(folder + QString("/drawing-dpr%1.png").arg(ratio)));
        // Every sample left ink
        for (int i = 0; i < N; ++i) {
            int ink = 0;
            // Scans the sample square in device pixels, 2 logical pixels in from each side to skip
            // the drawn border; for item 0 at ratio 2 that is y 120 to 411 and x 4 to 295. Any
            // pixel other than opaque white counts as ink.
            for (int y = (CELL + LABEL + 2) * ratio; y < (CELL + LABEL + SAMPLE - 2) * ratio; ++y)
                for (int x = (i * SAMPLE + 2) * ratio; x < ((i + 1) * SAMPLE - 2) * ratio; ++x)
                    ink += image.pixel(x, y) != 0xFFFFFFFF;
            EXPECT_GT(ink, 0) << std::hex << unsigned(items[i].code) << " at ratio " << ratio;
        }
    }
}

} // namespace
