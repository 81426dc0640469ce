#include "draw/routines.h"

#include "draw/emoji.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

QRectF adjustedToPhysicalPixels(QPainter* painter, const QRectF& rect, double halfPen,
                                BareFrame bareFrame)
{
    const QPaintDevice* device = painter->device();
    const double ratio = device ? device->devicePixelRatioF() : 1.0;
    double hw = halfPen;
    QRectF outer;
    if (ratio == 1.0) {
        outer = QRectF(QPointF(std::round(rect.left() - hw), std::round(rect.top() - hw)),
                       QPointF(std::round(rect.right() + hw), std::round(rect.bottom() + hw)));
        if (bareFrame == BareFrame::YES)
            hw = std::max(hw, 0.5);
    } else {
        const QTransform& toDevice = painter->deviceTransform();
        const QPointF a = toDevice.map(QPointF(rect.left() - hw, rect.top() - hw));
        const QPointF b = toDevice.map(QPointF(rect.right() + hw, rect.bottom() + hw));
        const QTransform fromDevice = toDevice.inverted();
        outer = QRectF(fromDevice.map(QPointF(std::round(a.x()), std::round(a.y()))),
                       fromDevice.map(QPointF(std::round(b.x()), std::round(b.y()))));
        if (bareFrame == BareFrame::YES)
            hw = std::max(hw, hw / (2 * ratio));
    }
    return outer.adjusted(hw, hw, -hw, -hw);
}

uc::SvgChecker& svgChecker()
{
    return emp;
}

void drawEmojiDirect(QPainter* painter, const QRect& rect, std::u32string_view sequence,
                     const QColor& color)
{
    emp.draw(painter, rect, sequence, rect.height(), color);
}
