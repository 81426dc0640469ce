#pragma once

// Popups that open beside the link or widget that was clicked: their base classes, the choice
// of screen, a width search for texts that would be too tall, and the placement (below the
// anchor, above it, or inside the main window, kept on the screen). ClickableLabel reports a
// plain click, which closes a popup, apart from selecting text or following a link.

#include <QLabel>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <cstdint>
#include <functional>

class QScreen;

class WiAdjust : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Popups are sized through this, so that a form can adjust its inner widgets first
    virtual void adjustSize() { QWidget::adjustSize(); }
};

namespace pop {

// The anchor of the last popup shown, for follow-up popups at the same place
struct ClickMemory
{
    QWidget* widget = nullptr;
    QRect absRect{};
};

QScreen* findScreen(QWidget* widget, const QRect& absRect);
void popupAtScreen(WiAdjust* popup, QWidget* owner, QScreen* screen, const QRect& anchor);
void popupAtY(QWidget* popup, const QRect& anchor, QRect room, const QRect& screenRect, int y);
void eatRightMargin(QRect& rect, int margin, int shift);
void eatBottomMargin(QRect& rect, int margin);

// The top row of a popup of height h beside anchor within room (the owner's part of avail)
int placeY(int h, const QRect& anchor, QRect room, const QRect& avail);
// The left column of a popup of width w; room loses its right margin here
int placeX(int w, const QRect& anchor, QRect room, const QRect& screenRect);

} // namespace pop

namespace bi {

// One probe of the width search
struct Info
{
    int width = 0;
    int height = 0;
    uint8_t quality = 0; // 0 does not fit, 1 tall, 2 high, 3 nice

    bool operator==(const Info&) const = default;
};

using HeightForWidth = std::function<int(int)>;

// The limits of one search
struct Qualimeter
{
    HeightForWidth heightFor;
    int maxH = 0;
    int niceH = 0;
    int minW = 0;

    Qualimeter(HeightForWidth h, int minimumWidth, const QSize& screen);
    uint8_t quality(int width, int height) const;
    Info info(int width) const;
};

// h: height for a width; presentWidth: the popup's width after adjustSize
Info bisectBest(const HeightForWidth& h, int minimumWidth, int presentWidth, const QSize& screen);
// The popup's layout gives the heights
Info bisectBest(WiAdjust* popup, const QSize& screen);

} // namespace bi

class WiPopup : public WiAdjust
{
    Q_OBJECT
public:
    // Throws std::invalid_argument without an owner
    WiPopup(QWidget* owner, pop::ClickMemory& memory);

    // Throws std::invalid_argument for a null widget
    void popupAtAbs(QWidget* widget, const QRect& absRect);
    // A null widget: again at the remembered anchor
    void popupAtAbsBacked(QWidget* widget, const QRect& absRect);
    // Whether popupAtAbsBacked has an anchor, so that a link slot can keep from its exception
    bool canPopupBacked(QWidget* widget) const { return widget || fMemory.widget; }
    virtual void mySetFocus() {}

    QWidget* owner() const { return fOwner; }
    pop::ClickMemory& memory() const { return fMemory; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QWidget* fOwner;
    pop::ClickMemory& fMemory;
};

class ClickableLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ClickableLabel(QWidget* parent = nullptr);
    ClickableLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void clicked();
    void mouseEnter();
    void mouseLeave();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private slots:
    void onLinkActivated();

private:
    bool fIsClicking = false;
};
