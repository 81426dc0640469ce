// The transient message: where it goes, its look, and a second text during a fade.

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include "widgets/FmMessage.h"

namespace {

TEST(FmMessage, Placement)
{
    const QRect screen(0, 0, 1000, 800); // inclusive right 999, bottom 799
    const QSize size(100, 30);
    struct Case
    {
        QRect anchor;
        QPoint near, over;
        const char* what;
    } cases[]{
        {{450, 100, 100, 20}, {450, 123}, {450, 95}, "below, centred"},
        {{450, 760, 100, 20}, {450, 726}, {450, 755}, "near the bottom: above"},
        // Exactly H pixels under the anchor: the gap would push the message off the screen
        {{450, 749, 100, 21}, {450, 715}, {450, 745}, "no room for the gap below"},
        {{-50, 100, 40, 20}, {0, 123}, {0, 95}, "left edge"},
        {{980, 100, 100, 20}, {899, 123}, {899, 95}, "right edge"},
        {{0, 10, 1000, 780}, {450, 769}, {450, 385}, "no room on either side: bottom"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(FmMessage::nearPlace(size, c.anchor, screen), c.near) << c.what;
        EXPECT_EQ(FmMessage::overPlace(size, c.anchor, screen), c.over) << c.what;
        const QRect placed(FmMessage::nearPlace(size, c.anchor, screen), size);
        EXPECT_TRUE(screen.contains(placed)) << c.what;
    }
}

TEST(FmMessage, LookAndWindow)
{
    FmMessage message;
    EXPECT_FALSE(message.isVisible());
    const auto flags = message.windowFlags();
    for (auto flag :
         {Qt::Tool, Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint,
          Qt::WindowTransparentForInput, Qt::WindowDoesNotAcceptFocus, Qt::NoDropShadowWindowHint})
        EXPECT_TRUE(flags.testFlag(flag)) << std::hex << unsigned(flag);
    EXPECT_TRUE(message.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(message.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(message.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(message.label()->styleSheet(),
              "QLabel { color : white; font-size: 10pt; margin: 6px 10px; }");
    message.setProperty("fontSize", 32);
    EXPECT_EQ(message.label()->styleSheet(),
              "QLabel { color : white; font-size: 32pt; margin: 6px 10px; }");

    message.setPopupText("Copied");
    const QSize small = message.size();
    message.setPopupText("Copied a much longer text");
    EXPECT_GT(message.width(), small.width());
}

TEST(FmMessage, ShowsNearTheWidget)
{
    QWidget window;
    window.setGeometry(100, 100, 300, 200);
    window.show();
    FmMessage message(&window);
    message.showNearWidget("Copied", &window);
    EXPECT_TRUE(message.isVisible());
    EXPECT_EQ(message.label()->text(), "Copied");
    const QRect anchor(window.mapToGlobal(QPoint(0, 0)), window.size());
    const QRect screen = FmMessage::screenRect(&window, anchor);
    EXPECT_EQ(message.pos(), FmMessage::nearPlace(message.size(), anchor, screen));

    message.showOverRel("Over", &window, QRect(10, 10, 50, 20));
    const QRect rel(window.mapToGlobal(QPoint(10, 10)), QSize(50, 20));
    EXPECT_EQ(message.pos(), FmMessage::overPlace(message.size(), rel, screen));
}

TEST(FmMessage, SecondTextDuringFadeOutShowsFully)
{
    FmMessage message;
    message.setPopupText("first");
    message.show();
    EXPECT_EQ(message.popupOpacity(), 0.0f);
    // Waits for what the animation reaches, not for its time: a busy machine may hold the
    // test up for longer than a fade
    constexpr int PATIENCE_MS = 10'000;
    EXPECT_TRUE(QTest::qWaitFor([&] { return message.popupOpacity() == 1.0f; }, PATIENCE_MS));
    EXPECT_TRUE(message.isVisible()); // the end of the fade-in hides nothing

    // The stay time is over: fading out
    ASSERT_TRUE(QMetaObject::invokeMethod(&message, "hideAnimation"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return message.popupOpacity() < 1.0f; }, PATIENCE_MS));
    ASSERT_EQ(message.animation().state(), QAbstractAnimation::Running);

    message.showNearAbs("second", nullptr, QRect(100, 100, 10, 10));
    // A fade-in from nothing, not the rest of the fade-out
    EXPECT_EQ(message.popupOpacity(), 0.0f);
    EXPECT_LT(message.animation().currentTime(), FmMessage::FADE_IN_MS);
    EXPECT_EQ(message.animation().endValue().toFloat(), 1.0f);
    EXPECT_TRUE(QTest::qWaitFor([&] { return message.popupOpacity() == 1.0f; }, PATIENCE_MS));
    EXPECT_TRUE(message.isVisible());
    EXPECT_EQ(message.label()->text(), "second");

    // The end of a fade-out hides it
    ASSERT_TRUE(QMetaObject::invokeMethod(&message, "hideAnimation"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !message.isVisible(); }, PATIENCE_MS));
}

} // namespace

namespace {

// Over two screens, one left of the primary: a message stays on its anchor's monitor
TEST(FmMessageScreens, StaysOnTheAnchorsMonitor)
{
    QScreen* left = nullptr;
    for (auto screen : QGuiApplication::screens())
        if (screen->geometry().left() < 0)
            left = screen;
    if (!left)
        GTEST_SKIP() << "needs a screen left of the primary";
    const QRect area = left->availableGeometry();
    const QRect anchor(area.right() - 20, area.bottom() - 15, 20, 10);
    FmMessage message;
    message.showNearAbs("Copied to the clipboard", nullptr, anchor);
    EXPECT_TRUE(area.contains(message.geometry()));
    EXPECT_LT(message.geometry().bottom(), anchor.top()); // above: no room below
    message.showOverAbs("Copied", nullptr, anchor);
    EXPECT_TRUE(area.contains(message.geometry()));
}

} // namespace
