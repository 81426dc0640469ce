#pragma once

// Drawing routines of cells, samples and emoji.

#include <QRectF>

#include <string_view>

class QColor;
class QPainter;
class QRect;

namespace uc {
class SvgChecker;
}

// Whether a stroked frame gets at least half a device pixel of inset
enum class BareFrame : unsigned char
{
    NO,
    YES
};

// The rectangle to stroke with a pen of width 2 x halfPen so that the stroke's outer edges
// fall on whole device pixels of the painter.
QRectF adjustedToPhysicalPixels(QPainter* painter, const QRectF& rect, double halfPen,
                                BareFrame bareFrame);

// The program-wide emoji painter, asked whether an emoji can be drawn.
uc::SvgChecker& svgChecker();

// The emoji picture of the sequence filling the rectangle's height, without margins.
void drawEmojiDirect(QPainter* painter, const QRect& rect, std::u32string_view sequence,
                     const QColor& color);
