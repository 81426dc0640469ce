/*
 * Checks that the widget-relative helpers of mywiki::Gui turn a rectangle in widget coordinates
 * into a global one before they call the abstract *Abs methods. RectGui records what those methods
 * receive. Without a rectangle, the helpers anchor to the whole widget at its global origin.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include "wiki/WikiLink.h"

namespace {

// Remembers the last global rectangle it was given.
class RectGui : public mywiki::Gui
{
public:
    // Every call that takes a rectangle overwrites this, so it holds only the latest one.
    // popupCharAbs leaves lastText unchanged.
    QRect last;
    QString lastText;

    void popupAtAbs(QWidget*, const QRect& rect, const SelfLink&, const QString& html) override
    {
        last = rect;
        lastText = html;
    }
    void popupCharAbs(QWidget*, const QRect& rect, const SelfLink&, const uc::Cp&) override
    {
        last = rect;
    }
    void goToHistory(QWidget*, unsigned) override {}
    void copyTextAbs(QWidget*, const QRect& rect, const QString& text, LocKey) override
    {
        last = rect;
        lastText = text;
    }
    void followUrl(const QString&) override {}
    // These accessors throw instead of returning, so any helper that reaches them fails the test
    // loudly.
    FontSource& fontSource() override { throw std::logic_error("not here"); }
    mywiki::InternalLinkWalker& linkWalker() override { throw std::logic_error("not here"); }
};

} // namespace

TEST(WikiGui, RelativeRectangles)
{
    QWidget w;
    w.setGeometry(120, 80, 200, 50);
    // Expected rectangles are built from this mapped origin, not from the numbers passed to
    // setGeometry.
    const QPoint origin = w.mapToGlobal(QPoint(0, 0));
    RectGui gui;

    // Without a rectangle the popup is anchored to the whole widget.
    gui.popupAtRelMaybe(&w, tinynull, nullptr, "x");
    EXPECT_EQ(gui.last, QRect(origin, QSize(200, 50)));
    EXPECT_EQ(gui.lastText, "x");

    const QRect anchor(10, 20, 30, 5);
    gui.popupAtRelMaybe(&w, anchor, nullptr, "y");
    // Worked case: anchor (10, 20, 30, 5) moves by the origin to origin + (10, 20), and its 30×5
    // size is kept.
    EXPECT_EQ(gui.last, QRect(origin + QPoint(10, 20), QSize(30, 5)));

    gui.copyTextRel(&w, tinynull, "text", "Common.Copied");
    EXPECT_EQ(gui.last, QRect(origin, QSize(200, 50)));
    EXPECT_EQ(gui.lastText, "text");

    gui.popupAtRel(&w, anchor, nullptr, "z");
    EXPECT_EQ(gui.last, QRect(origin + QPoint(10, 20), QSize(30, 5)));
    gui.popupAtWidget(&w, nullptr, "z");
    EXPECT_EQ(gui.last, QRect(origin, QSize(200, 50)));
}
