/*
 * Shows a frameless, click-through message near or over an anchor rectangle, then fades it in and
 * out. Each show* call sets the text, which resizes the widget. It then places the widget with
 * nearPlace or overPlace on the available screen area from screenRect, and calls show. One
 * QPropertyAnimation on popupOpacity does both fades. show starts the fade-in and a single-shot
 * timer whose timeout starts the fade-out in hideAnimation. The animation's finished signal goes
 * to finalHide, which hides the window only after a fade-out. The text must be set before placing,
 * because placement reads the current size.
 */
#include "widgets/FmMessage.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>

#include "skin/Skin.h"

FmMessage::FmMessage(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus |
                          Qt::NoDropShadowWindowHint),
      fLayout(new QGridLayout(this)), fLabel(new QLabel(this)), fAnimation(this, "popupOpacity")
{
    // Only the rounded rectangle from paintEvent is opaque; the rest of the window stays
    // see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    fLabel->setAlignment(Qt::AlignCenter);
    buildStyleSheet();
    fLayout->setContentsMargins(0, 0, 0, 0);
    fLayout->addWidget(fLabel, 0, 0);
    // finished fires at the end of each fade, in and out alike.
    connect(&fAnimation, &QPropertyAnimation::finished, this, &FmMessage::finalHide);
    fTimer.setSingleShot(true);
    connect(&fTimer, &QTimer::timeout, this, &FmMessage::hideAnimation);
}

void FmMessage::setPopupOpacity(float value)
{
    fPopupOpacity = value;
    setWindowOpacity(value);
}

void FmMessage::setFontSize(int points)
{
    fFontSize = points;
    buildStyleSheet();
}

void FmMessage::buildStyleSheet()
{
    fLabel->setStyleSheet(
        QString("QLabel { color : white; font-size: %1pt; margin: 6px 10px; }").arg(fFontSize));
}

void FmMessage::setPopupText(const QString& text)
{
    fLabel->setText(text);
    // The size is settled here, so moveNear and moveOver place the message at its new size.
    adjustSize();
}

void FmMessage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(claMessage());
    // AbsoluteSize makes the radius a pixel count, whatever the size of the message.
    painter.drawRoundedRect(QRectF(0, 0, width(), height()), CORNER_RADIUS, CORNER_RADIUS,
                            Qt::AbsoluteSize);
}

///// Placement ////////////////////////////////////////////////////////////////////////////////

QRect FmMessage::screenRect(const QWidget* widget, const QRect& anchor)
{
    // The centre is an integer average. For left 10 and right 19 it is 14.
    const QPoint centre((anchor.left() + anchor.right()) / 2, (anchor.top() + anchor.bottom()) / 2);
    QScreen* screen = QGuiApplication::screenAt(centre);
    if (!screen && widget)
        screen = widget->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all the result is an empty rectangle.
    return screen ? screen->availableGeometry() : QRect();
}

QPoint FmMessage::nearPlace(const QSize& size, const QRect& anchor, const QRect& screen)
{
    const int w = size.width(), h = size.height();
    // The message is centred on the anchor, then clamped. For w 100, anchor left 0 and width 40, x
    // is -30 and becomes screen.left().
    int x = anchor.left() + (anchor.width() - w) / 2;
    x = std::max(std::min(x, screen.right() - w), screen.left());
    // The gap counts: a message below or above the anchor lies wholly on the screen
    int y;
    // For anchor bottom 500, GAP 4, h 30 and screen bottom 1079: 500 + 4 + 30 - 1 = 533 fits, so y
    // = 504.
    if (anchor.bottom() + GAP + h - 1 <= screen.bottom())
        y = anchor.bottom() + GAP;
    else if (anchor.top() - h - GAP >= screen.top())
        y = anchor.top() - h - GAP;
    else
        y = screen.bottom() - h;
    return {x, y};
}

QPoint FmMessage::overPlace(const QSize& size, const QRect& anchor, const QRect& screen)
{
    const int w = size.width(), h = size.height();
    int y = anchor.top() + (anchor.height() - h) / 2;
    // The vertical centre is clamped so the whole height stays between the screen's top and
    // bottom.
    y = std::max(std::min(y, screen.bottom() - h + 1), screen.top());
    int x = anchor.left() + (anchor.width() - w) / 2;
    x = std::max(std::min(x, screen.right() - w), screen.left());
    return {x, y};
}

void FmMessage::moveNear(const QWidget* widget, const QRect& absRect)
{
    move(nearPlace(size(), absRect, screenRect(widget, absRect)));
}

void FmMessage::moveOver(const QWidget* widget, const QRect& absRect)
{
    move(overPlace(size(), absRect, screenRect(widget, absRect)));
}

///// Showing and hiding ///////////////////////////////////////////////////////////////////////

void FmMessage::show()
{
    // A running fade would otherwise go on and hide the new text: start() ignores a running
    // animation
    fAnimation.stop();
    // Opacity goes to 0 before the window shows, so it never appears at full opacity before the
    // fade starts.
    setPopupOpacity(0);
    fAnimation.setDuration(FADE_IN_MS);
    fAnimation.setStartValue(0.0f);
    fAnimation.setEndValue(1.0f);
    QWidget::show();
    fAnimation.start();
    fTimer.start(STAY_MS);
}

void FmMessage::hideAnimation()
{
    fTimer.stop();
    fAnimation.stop();
    fAnimation.setDuration(FADE_OUT_MS);
    // The fade-out always runs from 1 to 0 over FADE_OUT_MS.
    fAnimation.setStartValue(1.0f);
    fAnimation.setEndValue(0.0f);
    fAnimation.start();
}

// The animation ends on its end value, so opacity is exactly 0 only after a fade-out.
void FmMessage::finalHide()
{
    // The end of the fade-in comes here too
    if (fPopupOpacity == 0)
        hide();
}

QRect FmMessage::absOf(const QWidget* widget, const QRect& relRect)
{
    // With no widget the rectangle is taken as already global.
    if (!widget)
        return relRect;
    // Only the top-left corner is mapped; the size stays the same.
    return {widget->mapToGlobal(relRect.topLeft()), relRect.size()};
}

void FmMessage::showNearAbs(const QString& text, const QWidget* widget, const QRect& absRect)
{
    setPopupText(text);
    moveNear(widget, absRect);
    show();
}

void FmMessage::showOverAbs(const QString& text, const QWidget* widget, const QRect& absRect)
{
    setPopupText(text);
    moveOver(widget, absRect);
    show();
}

void FmMessage::showNearRel(const QString& text, const QWidget* widget, const QRect& relRect)
{
    showNearAbs(text, widget, absOf(widget, relRect));
}

void FmMessage::showOverRel(const QString& text, const QWidget* widget, const QRect& relRect)
{
    showOverAbs(text, widget, absOf(widget, relRect));
}

void FmMessage::showNearWidget(const QString& text, const QWidget* widget)
{
    // With no widget the anchor is an empty QRect. Its centre works out to (0, 0), so screenRect
    // takes the screen there or the primary one.
    showNearAbs(text, widget, widget ? absOf(widget, widget->rect()) : QRect());
}

void FmMessage::showOverWidget(const QString& text, const QWidget* widget)
{
    showOverAbs(text, widget, widget ? absOf(widget, widget->rect()) : QRect());
}
