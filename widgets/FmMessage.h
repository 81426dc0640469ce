#pragma once

// The transient message: a short text that fades in near the widget or screen rectangle it
// concerns, stays for a moment and fades out. Frameless, translucent, click-through, never
// takes the focus; reused for every later text.

#include <QGridLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QTimer>
#include <QWidget>

class FmMessage : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(float popupOpacity READ popupOpacity WRITE setPopupOpacity)
    Q_PROPERTY(int fontSize READ fontSize WRITE setFontSize)
public:
    static constexpr int FADE_IN_MS = 150;
    static constexpr int STAY_MS = 1500; // from the start of the fade-in
    static constexpr int FADE_OUT_MS = 1000;
    static constexpr int CORNER_RADIUS = 10;
    static constexpr int GAP = 4; // between the message and its anchor
    static constexpr int DEFAULT_FONT_SIZE = 10;

    explicit FmMessage(QWidget* parent = nullptr);

    float popupOpacity() const { return fPopupOpacity; }
    void setPopupOpacity(float value);
    int fontSize() const { return fFontSize; }
    void setFontSize(int points);

    QLabel* label() const { return fLabel; }
    const QPropertyAnimation& animation() const { return fAnimation; }

    // Top-left corner of a message of the size below or above the anchor, on the screen's
    // available rectangle; at the screen's bottom when neither side has room
    static QPoint nearPlace(const QSize& size, const QRect& anchor, const QRect& screen);
    // ...centred over the anchor, kept on the screen
    static QPoint overPlace(const QSize& size, const QRect& anchor, const QRect& screen);
    // Available geometry of the screen at the anchor's centre, else the widget's, else the primary
    static QRect screenRect(const QWidget* widget, const QRect& anchor);

public slots:
    void setPopupText(const QString& text);
    void moveNear(const QWidget* widget, const QRect& absRect);
    void moveOver(const QWidget* widget, const QRect& absRect);
    // Fades in from nothing, even while an earlier text is fading
    void show();

    void showNearAbs(const QString& text, const QWidget* widget, const QRect& absRect);
    void showOverAbs(const QString& text, const QWidget* widget, const QRect& absRect);
    void showNearRel(const QString& text, const QWidget* widget, const QRect& relRect);
    void showOverRel(const QString& text, const QWidget* widget, const QRect& relRect);
    void showNearWidget(const QString& text, const QWidget* widget);
    void showOverWidget(const QString& text, const QWidget* widget);

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void hideAnimation();
    void finalHide();
    void buildStyleSheet();

private:
    QGridLayout* fLayout;
    QLabel* fLabel;
    QPropertyAnimation fAnimation;
    QTimer fTimer;
    float fPopupOpacity = 0;
    int fFontSize = DEFAULT_FONT_SIZE;

    static QRect absOf(const QWidget* widget, const QRect& relRect);
};
