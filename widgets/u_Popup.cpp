/*
 * Popups are sized, then placed beside an anchor rectangle. popupAtScreen runs bi::bisectBest on
 * popups taller than 349 pixels, then placeY and placeX position the popup within room, the
 * owner's rectangle clipped to the screen's available area. The width search grades width and
 * height pairs with Qualimeter, tries a few fixed widths, and bisects only when no fixed width
 * wins. WiPopup writes each anchor into a shared ClickMemory so that popupAtAbsBacked can reopen
 * at it; the popup hides on mouse release or focus loss. ClickableLabel emits clicked for a left
 * press and release that neither selected text nor followed a link.
 */
#include "widgets/u_Popup.h"

#include <QGuiApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QScreen>

#include <algorithm>
#include <stdexcept>

///// Placement ////////////////////////////////////////////////////////////////////////////////

void pop::eatRightMargin(QRect& rect, int margin, int shift)
{
    // Never eats more than half the width; for width 100 and margin 8, m is 8 and the width
    // becomes 92.
    int m = std::min(rect.width() / 2, margin);
    rect.setWidth(rect.width() - m);
    // Shrinking trims the right edge. In right-to-left layouts the rectangle moves by m - shift so
    // that the margin falls on the left; with m 8 and shift 1, dx is 1 left-to-right and 7
    // right-to-left.
    int dx = (QGuiApplication::layoutDirection() == Qt::RightToLeft) ? m - shift : shift;
    rect.translate(dx, 0);
}

void pop::eatBottomMargin(QRect& rect, int margin)
{
    int m = std::min(rect.height() / 2, margin);
    rect.setHeight(rect.height() - m);
}

int pop::placeY(int h, const QRect& anchor, QRect room, const QRect& avail)
{
    eatBottomMargin(room, 3);
    const int bottom = room.bottom();
    // Fits below: the top row is the anchor's bottom row. With room bottom 800, anchor bottom 500
    // and h 300, y is 500.
    if (bottom - anchor.bottom() >= h)
        return anchor.bottom();
    // Fits above: the popup ends one row above the anchor.
    if (anchor.top() - room.top() >= h)
        return anchor.top() - h;
    // Taller than the room, which spans bottom - top + 1 rows.
    if (h - 1 > bottom - room.top()) {
        // Taller than the room: centred on it, but kept below the top of the available area
        // (a top panel, or a screen at negative coordinates)
        int y = room.top() + ((bottom - room.top()) - (h - 1)) / 2;
        y = std::min(y, avail.bottom() - h);
        return std::max(y, avail.top());
    }
    // Otherwise bottom-aligned in the room, covering the anchor.
    return bottom - h;
}

int pop::placeX(int w, const QRect& anchor, QRect room, const QRect& screenRect)
{
    eatRightMargin(room, 8, 1);
    int left = room.left();
    int right = room.right();
    // A room narrower than the popup gives way to the whole screen width.
    if (right - left < w - 1) {
        left = screenRect.left();
        right = screenRect.right();
    }
    // Left edge at the anchor, moved left so the right edge fits, but never left of the bound.
    // With bounds 0 to 999, w 300 and anchor left 800, x is 699.
    return std::max(left, std::min(anchor.left(), right - w));
}

void pop::popupAtY(QWidget* popup, const QRect& anchor, QRect room, const QRect& screenRect, int y)
{
    int x = placeX(popup->width(), anchor, room, screenRect);
    popup->move(x, y);
    popup->show();
}

QScreen* pop::findScreen(QWidget* widget, const QRect& absRect)
{
    // Tries the anchor's centre first, then the widget's screen, then the primary screen when the
    // centre is on no screen.
    QPoint centre((absRect.left() + absRect.right()) / 2, (absRect.top() + absRect.bottom()) / 2);
    if (auto screen = QGuiApplication::screenAt(centre))
        return screen;
    if (widget)
        if (auto screen = widget->screen())
            return screen;
    return QGuiApplication::primaryScreen();
}

void pop::popupAtScreen(WiAdjust* popup, QWidget* owner, QScreen* screen, const QRect& anchor)
{
    const QRect avail = screen->availableGeometry();
    // Hidden while being resized; popupAtY shows it again after the move.
    popup->hide();
    popup->adjustSize();
    if (popup->height() > 349) {
        auto best = bi::bisectBest(popup, avail.size());
        popup->resize(best.width, best.height);
    }
    QRect ownerRect(owner->mapToGlobal(QPoint(0, 0)), owner->size());
    QRect room = ownerRect & avail;
    // An owner on another screen leaves no room there: place within the whole screen
    if (room.isEmpty())
        room = avail;
    int y = placeY(popup->height(), anchor, room, avail);
    popupAtY(popup, anchor, room, avail, y);
}

///// Width search /////////////////////////////////////////////////////////////////////////////

bi::Qualimeter::Qualimeter(HeightForWidth h, int minimumWidth, const QSize& screen)
    : heightFor(std::move(h)), maxH(std::max(screen.height() - 35, 100)),
      niceH(screen.height() > 709 ? 675 : maxH), minW(minimumWidth + 25)
{
}

uint8_t bi::Qualimeter::quality(int width, int height) const
{
    // With screen height 1080, maxH is 1045 and niceH is 675. Width 500 at height 700 gives 1,
    // since 2000 < 2100.
    if (height > maxH || width < minW)
        return 0;
    if (4 * width < 3 * height)
        return 1;
    if (height <= niceH)
        return 3;
    return 2;
}

bi::Info bi::Qualimeter::info(int width) const
{
    int h = heightFor(width);
    return {width, h, quality(width, h)};
}

namespace {

bi::Info probeBack(const bi::Qualimeter& q, const bi::Info& info, int limit)
{
    // Narrows in 40-pixel steps, down to max(minW, 150), while the height does not grow. It then
    // adds 25 pixels back, keeping the original when that reaches limit.
    const int floor = std::max(q.minW, 150);
    int w = info.width;
    while (floor < w) {
        int c = std::max(w - 40, floor);
        if (q.heightFor(c) > info.height)
            break;
        w = c;
    }
    w += 25;
    if (w >= limit)
        return info;
    return q.info(w);
}

bi::Info finish(const bi::Qualimeter& q, const bi::Info& lo, const bi::Info& candidate)
{
    // A negative niceH marks the fallback search; it keeps the lower end.
    if (q.niceH < 0)
        return lo;
    // Ends within 40 pixels: the candidate is taken as it is.
    if (candidate.width - lo.width <= 40)
        return candidate;
    // Otherwise a width 25 pixels above lo wins if it is no taller.
    auto probe = q.info(lo.width + 25);
    return (probe.height <= lo.height) ? probe : lo;
}

bi::Info bisect(const bi::Qualimeter& q, bi::Info lo, bi::Info hi, uint8_t target)
{
    // Halves until the interval is 40 pixels or less, then returns the upper end.
    while (hi.width - lo.width > 40) {
        auto im = q.info((lo.width + hi.width) / 2);
        // A middle width that does not fit only moves the lower end.
        if (im.quality == 0) {
            lo = im;
        } else if (im.quality < target) {
            lo = im;
            if (hi.height >= lo.height)
                return finish(q, lo, hi);
        } else {
            // When the middle is already no shorter than a fitting lower end, widening gains
            // nothing.
            if (lo.quality != 0 && im.height >= lo.height)
                return finish(q, lo, im);
            hi = im;
        }
    }
    return hi;
}

} // namespace

bi::Info bi::bisectBest(const HeightForWidth& h, int minimumWidth, int presentWidth,
                        const QSize& screen)
{
    Qualimeter q(h, minimumWidth, screen);
    const int maxW = std::max(screen.width() - 20, 100);

    // Starts at 450, raised to minW but capped at maxW.
    const int start = std::min(maxW, std::max(450, q.minW));
    const auto i0 = q.info(start);
    if (i0.quality == 3) {
        // A nice start still yields to the popup's own narrower width when that width is tall or
        // nice and no taller.
        if (presentWidth < start) {
            auto ic = q.info(presentWidth);
            if ((ic.quality == 1 || ic.quality == 3) && ic.height <= i0.height)
                return ic;
        }
        return probeBack(q, i0, start);
    }

    // A width 50 pixels narrower that fits and is no taller is refined instead.
    const auto ia = q.info(start - 50);
    if (ia.quality != 0 && ia.height <= i0.height)
        return probeBack(q, ia, start);

    // Width 850, or the whole usable width on screens narrower than 870.
    const int wide = (screen.width() < 870) ? maxW : 850;
    const auto iw = q.info(wide);
    if (iw.quality != 0) {
        if (i0.height <= iw.height)
            return i0;
        if (i0.quality < iw.quality)
            return bisect(q, i0, iw, iw.quality);
        if (i0.quality == 1)
            return iw;
        return i0;
    }

    if (i0.quality != 0 && i0.height <= iw.height && wide >= start)
        return i0;
    if (wide >= maxW)
        return iw;
    auto im = q.info(maxW);
    if (im.quality == 0)
        return im;
    if (iw.height <= im.height)
        return iw;
    const uint8_t target = (im.quality == 1) ? 1 : 2;
    // After this no width grades 3, and finish returns the lower end.
    q.niceH = -9999; // no width counts as nice any more
    // Forced so that bisect treats the widest width as an acceptable upper end.
    im.quality = target;
    return bisect(q, iw, im, target);
}

bi::Info bi::bisectBest(WiAdjust* popup, const QSize& screen)
{
    auto h = [popup](int w) {
        auto layout = popup->layout();
        // The layout's height for the width, or the present height when there is no such layout or
        // it returns a negative value.
        int r = (layout && layout->hasHeightForWidth()) ? layout->heightForWidth(w) : -1;
        return (r < 0) ? popup->height() : r;
    };
    return bisectBest(h, popup->minimumWidth(), popup->width(), screen);
}

///// WiPopup //////////////////////////////////////////////////////////////////////////////////

namespace {

QWidget* checkOwner(QWidget* owner)
{
    // Checked before WiAdjust gets the owner as its parent.
    if (!owner)
        throw std::invalid_argument("[WiPopup] Need owner widget");
    return owner;
}

} // namespace

WiPopup::WiPopup(QWidget* owner, pop::ClickMemory& memory)
    : WiAdjust(checkOwner(owner), Qt::Popup), fOwner(owner), fMemory(memory)
{
}

void WiPopup::popupAtAbs(QWidget* widget, const QRect& absRect)
{
    if (!widget)
        throw std::invalid_argument("[MxPopup.popupAtAbs] Widget should be non-null!");
    // Stored before placing, so popupAtAbsBacked can reuse it later.
    fMemory = {widget, absRect};
    pop::popupAtScreen(this, fOwner, pop::findScreen(widget, absRect), absRect);
    mySetFocus();
}

void WiPopup::popupAtAbsBacked(QWidget* widget, const QRect& absRect)
{
    if (widget) {
        popupAtAbs(widget, absRect);
    } else {
        // Copies: popupAtAbs writes the memory
        auto [w, r] = fMemory;
        popupAtAbs(w, r);
    }
}

void WiPopup::mouseReleaseEvent(QMouseEvent* event)
{
    WiAdjust::mouseReleaseEvent(event);
    // Any click released on the popup closes it, as does losing focus below.
    hide();
}

void WiPopup::focusOutEvent(QFocusEvent* event)
{
    WiAdjust::focusOutEvent(event);
    hide();
}

///// ClickableLabel ///////////////////////////////////////////////////////////////////////////

ClickableLabel::ClickableLabel(QWidget* parent) : QLabel(parent)
{
    connect(this, &QLabel::linkActivated, this, &ClickableLabel::onLinkActivated);
}

ClickableLabel::ClickableLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    connect(this, &QLabel::linkActivated, this, &ClickableLabel::onLinkActivated);
}

void ClickableLabel::onLinkActivated()
{
    fIsClicking = false;
}

void ClickableLabel::mousePressEvent(QMouseEvent* event)
{
    // Only a left press with no text selected may start a click.
    fIsClicking = (event->button() == Qt::LeftButton) && !hasSelectedText();
    QLabel::mousePressEvent(event);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // A right button release cancels the click.
    if (event->button() == Qt::RightButton)
        fIsClicking = false;
    QLabel::mouseReleaseEvent(event);
    // Checked after QLabel's handling: a followed link clears the flag in onLinkActivated, and a
    // drag that selected text also blocks the click.
    if (fIsClicking && !hasSelectedText()) {
        fIsClicking = false;
        emit clicked();
    }
}

bool ClickableLabel::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Enter:
        // Enter and Leave are reported, then handled by QLabel as usual.
        emit mouseEnter();
        break;
    case QEvent::Leave:
        emit mouseLeave();
        break;
    default:;
    }
    return QLabel::event(event);
}
