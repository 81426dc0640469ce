// Popup placement: the margin operations, where a popup goes beside its anchor, the width
// search over an injected height-for-width, and the clickable label of the popups.

#include <QApplication>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "widgets/u_Popup.h"

namespace {

// Sets the application layout direction for one scope and always returns it to left-to-right, so a
// right-to-left case cannot leak into later tests.
struct DirectionGuard
{
    explicit DirectionGuard(Qt::LayoutDirection d) { QGuiApplication::setLayoutDirection(d); }
    ~DirectionGuard() { QGuiApplication::setLayoutDirection(Qt::LeftToRight); }
};

TEST(Popup, Margins)
{
    struct Case
    {
        QRect rect;
        Qt::LayoutDirection direction;
        QRect expected;
        const char* why;
    };
    // With margin 8 and shift 1, left-to-right narrows 100 to 92 and moves x to 1; right-to-left
    // puts x at 7; a 10-wide rect loses only half its width, ending 5 wide.
    const Case cases[]{
        {{0, 0, 100, 10}, Qt::LeftToRight, {1, 0, 92, 10}, "8 taken on the right, moved by 1"},
        {{0, 0, 100, 10}, Qt::RightToLeft, {7, 0, 92, 10}, "8 taken on the left"},
        {{0, 0, 10, 10}, Qt::LeftToRight, {1, 0, 5, 10}, "at most half the width"},
        {{-500, 0, 100, 10}, Qt::LeftToRight, {-499, 0, 92, 10}, "negative coordinates"},
    };
    for (auto& c : cases) {
        DirectionGuard guard(c.direction);
        QRect r = c.rect;
        pop::eatRightMargin(r, 8, 1);
        EXPECT_EQ(r, c.expected) << c.why;
    }

    QRect r(0, 0, 100, 100);
    // Bottom row 99 becomes 96; a 4-high rect keeps at least half, ending 2 high.
    pop::eatBottomMargin(r, 3);
    EXPECT_EQ(r.bottom(), 96);
    r = QRect(0, 10, 100, 4);
    pop::eatBottomMargin(r, 3);
    EXPECT_EQ(r.height(), 2) << "at most half the height";
}

TEST(Popup, PlaceY)
{
    const QRect screen(0, 0, 1920, 1080);
    const QRect window(0, 0, 1000, 800); // bottom row 796 once the margin is eaten
    struct Case
    {
        int h;
        QRect anchor, room, avail;
        int y;
        const char* why;
    };
    // Traces: 200 high under an anchor ending at row 119 starts at 119; 300 high below row 719
    // overruns 796, so above gives 700-300=400; 600 high fits neither way, so 796-600=196; 900
    // high exceeds the room and is clamped to the available top, 0, 60 or -200.
    const Case cases[]{
        {200, {100, 100, 50, 20}, window, screen, 119, "below, from the anchor's last row"},
        {300, {100, 700, 50, 20}, window, screen, 400, "no room below: above"},
        {600, {100, 300, 50, 20}, window, screen, 196, "neither: bottom-aligned in the room"},
        {900, {100, 300, 50, 20}, window, screen, 0, "taller than the room: clamped to the top"},
        {900,
         {100, 300, 50, 20},
         {0, 100, 1000, 800},
         {0, 60, 1920, 1020},
         60,
         "a top panel: clamped to the available area, not to 0"},
        {1100,
         {-600, 100, 50, 20},
         {-1280, -200, 1280, 1024},
         {-1280, -200, 1280, 1024},
         -200,
         "screen at negative coordinates: its own top"},
    };
    for (auto& c : cases)
        EXPECT_EQ(pop::placeY(c.h, c.anchor, c.room, c.avail), c.y) << c.why;
}

TEST(Popup, PlaceX)
{
    const QRect screen(0, 0, 1920, 1080);
    const QRect window(0, 0, 1000, 800); // columns 1..992 once the margin is eaten
    struct Case
    {
        int w;
        int anchorLeft;
        Qt::LayoutDirection direction;
        int x;
        const char* why;
    };
    // Traces: 300 wide at 900 would pass column 992, so 992-300=692; 1200 wide exceeds the window
    // and is held to the screen, 1919-1200+0=719; right-to-left starts at 7, after the left
    // margin.
    const Case cases[]{
        {300, 100, Qt::LeftToRight, 100, "at the anchor"},
        {300, 900, Qt::LeftToRight, 692, "kept within the window"},
        {1200, 900, Qt::LeftToRight, 719, "wider than the window: within the screen"},
        {300, 0, Qt::RightToLeft, 7, "right-to-left: the margin is on the left"},
    };
    for (auto& c : cases) {
        DirectionGuard guard(c.direction);
        EXPECT_EQ(pop::placeX(c.w, QRect(c.anchorLeft, 10, 20, 20), window, screen), c.x) << c.why;
    }
}

// The probes are part of the contract: a bounded number of layout passes
TEST(Popup, BisectBest)
{
    // Each result reads as width, height at that width and quality, e.g. 400000/600=666; the
    // injected h records every width probed, and both result and probe order are compared.
    struct Case
    {
        QSize screen;
        int (*h)(int);
        int presentWidth;
        bi::Info result;
        std::vector<int> probes;
        const char* why;
    };
    // Every case probes 450 first; in case one 450 is nice, so it steps back by 40 until 170 gives
    // the tall 400, then takes 210+25=235; on an 860-wide screen the wide probe is 840 instead of
    // 850.
    const Case cases[]{
        {{1920, 1080},
         [](int w) { return w < 200 ? 400 : 200; },
         500,
         {235, 200, 3},
         {450, 410, 370, 330, 290, 250, 210, 170, 235},
         "nice at once: probe back in 40-pixel steps, then 25 wider"},
        {{1920, 1080},
         [](int w) { return w < 400 ? 500 : 200; },
         300,
         {435, 200, 3},
         {450, 300, 410, 370, 435},
         "a narrower present width that grows taller is not taken"},
        {{1920, 1080},
         [](int) { return 500; },
         300,
         {300, 500, 1},
         {450, 300},
         "the present width, tall but no higher"},
        {{1920, 1080},
         [](int w) { return 400'000 / w; },
         450,
         {600, 666, 3},
         {450, 400, 850, 650, 550, 600, 575},
         "tall at 450: bisection towards nice"},
        {{1920, 1080},
         [](int w) { return 1'200'000 / w; },
         450,
         {1177, 1019, 2},
         {450, 400, 850, 1900, 1375, 1112, 1243, 1177, 1144},
         "fits only beyond 850: bisection up to the screen's width"},
        {{860, 700},
         [](int w) { return 300'000 / w; },
         450,
         {474, 632, 3},
         {450, 400, 840, 645, 547, 498, 474},
         "860 wide: the wide probe is the maximum, 840"},
    };
    for (auto& c : cases) {
        std::vector<int> probes;
        auto h = [&](int w) {
            probes.push_back(w);
            return c.h(w);
        };
        EXPECT_EQ(bi::bisectBest(h, 0, c.presentWidth, c.screen), c.result) << c.why;
        EXPECT_EQ(probes, c.probes) << c.why;
    }
}

TEST(Popup, Limits)
{
    auto h = [](int) { return 0; };
    bi::Qualimeter big(h, 0, {1920, 1080});
    // Both maxH values are 35 below the screen height (1080, 700); 675 is five eighths of 1080;
    // minW is the second argument plus 25 in both.
    EXPECT_EQ(big.maxH, 1045);
    EXPECT_EQ(big.niceH, 675);
    EXPECT_EQ(big.minW, 25);
    bi::Qualimeter low(h, 100, {1024, 700});
    EXPECT_EQ(low.maxH, 665);
    EXPECT_EQ(low.niceH, 665) << "a low screen: every fitting width that is not tall is nice";
    EXPECT_EQ(low.minW, 125);
    // Quality 3 at 665 but 0 at 666, one above maxH; width 120 is below minW 125, and 401 high at
    // width 300 rates only 1.
    EXPECT_EQ(low.quality(600, 665), 3);
    EXPECT_EQ(low.quality(600, 666), 0);
    EXPECT_EQ(low.quality(120, 100), 0) << "narrower than the minimum";
    EXPECT_EQ(low.quality(300, 401), 1) << "tall";
}

TEST(Popup, Ownership)
{
    pop::ClickMemory memory;
    // A null owner is refused at construction, as is a null widget for popupAtAbs.
    EXPECT_THROW(WiPopup(nullptr, memory), std::invalid_argument);
    QWidget owner;
    WiPopup popup(&owner, memory);
    EXPECT_TRUE(popup.windowFlags() & Qt::Popup);
    EXPECT_THROW(popup.popupAtAbs(nullptr, {}), std::invalid_argument);
    EXPECT_FALSE(popup.canPopupBacked(nullptr));
    EXPECT_THROW(popup.popupAtAbsBacked(nullptr, {}), std::invalid_argument)
        << "nothing remembered yet";
    // canPopupBacked answers from its argument or, when that is null, from memory.widget; the
    // popup sees the later change to memory.widget.
    EXPECT_TRUE(popup.canPopupBacked(&owner));
    memory.widget = &owner;
    EXPECT_TRUE(popup.canPopupBacked(nullptr));
}

TEST(Popup, ClickableLabel)
{
    ClickableLabel label(QStringLiteral("Some text to select <a href='x'>link</a>"));
    label.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    label.resize(400, 40);
    label.show();
    QSignalSpy clicks(&label, &ClickableLabel::clicked);

    // A click at x=390 on the 400-wide label, right of the text, emits clicked once.
    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(390, 20));
    EXPECT_EQ(clicks.count(), 1) << "a plain click";

    QTest::mouseClick(&label, Qt::RightButton, {}, QPoint(390, 20));
    EXPECT_EQ(clicks.count(), 1) << "the right button does not count";

    ASSERT_FALSE(label.hasSelectedText());
    // Dragging from x=5 to 60 selects text; the release must not count as a click.
    QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(5, 20));
    QTest::mouseMove(&label, QPoint(60, 20));
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(60, 20));
    EXPECT_TRUE(label.hasSelectedText());
    EXPECT_EQ(clicks.count(), 1) << "selecting text is not a click";
}

} // namespace
