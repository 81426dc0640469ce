// Popup behaviour that needs a real window system (run under xvfb-run): a click outside the
// popup and a loss of focus close it; a plain click inside closes it; a text selection does not.

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "widgets/FmPopup.h"

namespace {

// The popup is made only after the owner is shown and exposed, since the popup is tied to the
// owner's window.
class PopupX11 : public ::testing::Test
{
protected:
    pop::ClickMemory fMemory;
    QWidget fOwner;
    std::unique_ptr<FmPopup> fPopup;

    void SetUp() override
    {
        // Offscreen and other platforms have no real focus or window activation, so these tests
        // run only under X.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server (xvfb-run)";
        fOwner.setGeometry(100, 100, 600, 400);
        fOwner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fOwner));
        fPopup = std::make_unique<FmPopup>(&fOwner, fMemory, "LightYellow", "black");
        fPopup->setText(QStringLiteral("Some text of a popup, long enough to select a word."));
    }

    void showPopup()
    {
        // The anchor is 20,20 inside the owner, so the popup sits near its top-left corner; the
        // short wait lets focus settle after exposure.
        fPopup->popupAtAbs(&fOwner, QRect(fOwner.mapToGlobal(QPoint(20, 20)), QSize(30, 20)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fPopup.get()));
        QTest::qWait(50);
    }
};

TEST_F(PopupX11, ClickOutsideCloses)
{
    showPopup();
    ASSERT_TRUE(fPopup->isVisible());
    // The popup gives its label focus on showing, which the focus-loss test relies on.
    EXPECT_TRUE(fPopup->label()->hasFocus());
    // 500,350 in the owner is far from the popup near its top-left; closing may be asynchronous,
    // so the check retries for up to 2 s.
    QTest::mouseClick(fOwner.windowHandle(), Qt::LeftButton, {}, QPoint(500, 350));
    QTRY_VERIFY_WITH_TIMEOUT(!fPopup->isVisible(), 2000);
    EXPECT_FALSE(fPopup->isVisible());
}

TEST_F(PopupX11, FocusLossCloses)
{
    showPopup();
    ASSERT_TRUE(fPopup->isVisible());
    QWidget other;
    other.setGeometry(800, 100, 200, 200);
    other.show();
    // Activating another window takes focus from the popup's label, which closes it.
    other.activateWindow();
    other.setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(!fPopup->isVisible(), 2000);
    EXPECT_FALSE(fPopup->isVisible());
}

TEST_F(PopupX11, PlainClickClosesSelectionKeeps)
{
    auto label = fPopup->label();
    // As the link GUI makes its text popups
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    showPopup();
    const int y = label->height() / 2;
    // Pressing, dragging from 15 to 90 and releasing selects a word or two rather than making a
    // click.
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(15, y));
    QTest::mouseMove(label, QPoint(90, y));
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(90, y));
    QTest::qWait(50);
    EXPECT_TRUE(label->hasSelectedText());
    EXPECT_TRUE(fPopup->isVisible()) << "selecting text keeps the popup";

    // Clearing the selection first makes the next click a plain one.
    label->setSelection(0, 0);
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(15, y));
    QTRY_VERIFY_WITH_TIMEOUT(!fPopup->isVisible(), 2000);
    EXPECT_FALSE(fPopup->isVisible()) << "a plain click closes it";
}

} // namespace
