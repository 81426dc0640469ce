// The "window" element of config.xml, and the geometry it gives back on this desktop. Run
// also over two screens, one left of the primary (negative coordinates).

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <optional>
#include <sstream>
#include <string>

#include "widgets/WindowGeometry.h"

namespace cw = config::window;

namespace {

// Fixture shared by the cases below: fDesktop is the available area over all screens, against
// which every restored rectangle is clamped.
class WindowGeometry : public ::testing::Test
{
protected:
    QRect fDesktop;

    void SetUp() override
    {
        fDesktop = QGuiApplication::screens().first()->availableVirtualGeometry();
        // SetUp resets both namespace globals because load and setGeometry write them, and a value
        // left by one test would change what the next one saves or restores.
        cw::actualDesktopSize = QSize(-1, -1);
        cw::requestedDesktopSize = QSize(0, 0);
    }

    // The state is taken by value, so each case starts from the same values and only the
    // attributes that parse overwrite them.
    static cw::State loadText(const char* text, cw::State state)
    {
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_string(text)) << text;
        cw::load(doc.child("config"), state);
        return state;
    }

    // The result is pugixml's default output, with declaration, tab indents and " />", so the
    // expected strings compare it verbatim.
    static std::string saveText(const cw::State& state)
    {
        pugi::xml_document doc;
        auto config = doc.append_child("config");
        cw::save(config, state);
        std::ostringstream os;
        doc.save(os);
        return os.str();
    }

    // Builds the desktop element exactly as save writes it for the current desktop, so RoundTrip
    // can search for it as a substring.
    QString sizeText() const
    {
        return QString(R"(<desktop w="%1" h="%2" />)").arg(fDesktop.width()).arg(fDesktop.height());
    }
};

TEST_F(WindowGeometry, Load)
{
    // The start values show what load leaves alone: in case four only y="7" is taken and "abc", ""
    // and "9z" keep 5, 640 and 480, while max="Yes" reads as true; a missing window element still
    // expects isMaximized false.
    const cw::State start{QRect(5, 6, 640, 480), true};
    struct Case
    {
        const char* text;
        QRect geometry;
        bool isMaximized;
        QSize desktop;
    } cases[]{
        {R"(<config><window max="true" x="10" y="-20" w="300" h="200"><desktop w="1920" h="1040"/></window></config>)",
         {10, -20, 300, 200},
         true,
         {1920, 1040}},
        {R"(<config><window max="false"/></config>)", {5, 6, 640, 480}, false, {0, 0}},
        {R"(<config/>)", {5, 6, 640, 480}, false, {0, 0}},
        {R"(<config><window max="Yes" x="abc" y="7" w="" h="9z"/></config>)",
         {5, 7, 640, 480},
         true,
         {0, 0}},
        {R"(<config><window max="no" w="100"><desktop w="800"/></window></config>)",
         {5, 6, 100, 480},
         false,
         {800, 0}},
    };
    for (auto& c : cases) {
        auto state = loadText(c.text, start);
        EXPECT_EQ(state.normalGeometry, c.geometry) << c.text;
        EXPECT_EQ(state.isMaximized, c.isMaximized) << c.text;
        // The global is checked after every case, and cases without a desktop element expect 0x0
        // even after case one set 1920x1040, so load must reset it each time.
        EXPECT_EQ(cw::requestedDesktopSize, c.desktop) << c.text;
    }
}

TEST_F(WindowGeometry, Save)
{
    const cw::State state{QRect(-30, 40, 500, 300), false};
    // No geometry was ever applied: only the flag
    EXPECT_EQ(saveText(state),
              "<?xml version=\"1.0\"?>\n<config>\n\t<window max=\"false\" />\n</config>\n");
    // Once a desktop size has been recorded, as setGeometry does, the geometry and a desktop child
    // are written as well, negative x included.
    cw::actualDesktopSize = QSize(1920, 1040);
    EXPECT_EQ(saveText(state), "<?xml version=\"1.0\"?>\n<config>\n"
                               "\t<window max=\"false\" x=\"-30\" y=\"40\" w=\"500\" h=\"300\">\n"
                               "\t\t<desktop w=\"1920\" h=\"1040\" />\n\t</window>\n</config>\n");
}

TEST_F(WindowGeometry, Apply)
{
    const QRect start(100, 100, 200, 150); // where the system put the new window
    // QRect::right and bottom are the last pixel column and row, so R is left plus width minus
    // one.
    const int L = fDesktop.left(), T = fDesktop.top(), R = fDesktop.right(), B = fDesktop.bottom();
    struct Case
    {
        QRect saved;
        bool sameDesktop, isMaximized;
        QRect expected;
        const char* what;
    } cases[]{
        {{L + 10, T + 20, 300, 200}, true, false, {L + 10, T + 20, 300, 200}, "same desktop"},
        {{L + 10, T + 20, 300, 200}, false, false, start, "changed desktop"},
        {{L + 10, T + 20, 300, 200}, true, true, {L + 10, T + 20, 300, 200}, "maximised"},
        {{R - 10, T + 20, 300, 200},
         true,
         false,
         {R - 80, T + 20, 300, 200},
         "x beyond the right edge"},
        {{L - 1000, T + 20, 300, 200}, true, false, {L + 80 - 300, T + 20, 300, 200}, "far left"},
        {{L, B, 300, 200}, true, false, {L, B - 40, 300, 200}, "below the bottom"},
        {{L, T - 50, 300, 200}, true, false, {L, T, 300, 200}, "above the top"},
        {{L, T, fDesktop.width() + 500, fDesktop.height() + 9},
         true,
         false,
         {L, T, fDesktop.width(), fDesktop.height()},
         "larger than the desktop"},
    };
    for (auto& c : cases) {
        QWidget window;
        window.setGeometry(start);
        // A requested size one pixel wider than the real desktop stands for settings saved
        // elsewhere; the expectations want the system's start rectangle kept then.
        cw::requestedDesktopSize = c.sameDesktop ? fDesktop.size() : fDesktop.size() + QSize(1, 0);
        cw::setGeometry(window, {c.saved, c.isMaximized});
        // setGeometry records the current desktop size on every call, whatever it then does with
        // the saved rectangle.
        EXPECT_EQ(cw::actualDesktopSize, fDesktop.size());
        // normalGeometry is compared so the maximised case still checks the rectangle restored
        // beneath it; e.g. far left puts x at L+80-300, so the right edge lands on column L+79 and
        // 80 columns stay visible.
        EXPECT_EQ(window.normalGeometry(), c.expected) << c.what;
        EXPECT_EQ(window.windowState().testFlag(Qt::WindowMaximized), c.isMaximized) << c.what;
    }
}

// No settings, or another desktop: the window keeps the form's size where it fits its screen,
// and is made to fit where it does not; a position given before is kept on the screen
TEST_F(WindowGeometry, FitsWhenNothingIsRestored)
{
    const QSize form(950, 650);
    const QRect primary = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case
    {
        QSize size;
        std::optional<QPoint> at; // a position given before
        QSize requestedDesktop;
        const char* what;
    } cases[]{
        {form, {}, {0, 0}, "the form's size, no settings"},
        {form, {}, fDesktop.size() + QSize(0, 1), "the form's size, another desktop"},
        {primary.size() * 3, {}, {0, 0}, "three screens large"},
        {{300, 200}, {}, {0, 0}, "small"},
        {{300, 200}, primary.bottomRight() + QPoint(500, 500), {0, 0}, "placed off the screen"},
        {form, primary.topLeft() - QPoint(3000, 3000), {0, 0}, "placed far up and left"},
    };
    for (auto& c : cases) {
        QWidget window;
        window.resize(c.size);
        if (c.at)
            window.move(*c.at);
        cw::requestedDesktopSize = c.requestedDesktop;
        // The saved 200x100 rectangle must be ignored here, since every case either has no
        // requested desktop or another one.
        cw::setGeometry(window, {QRect(fDesktop.topLeft(), QSize(200, 100)), false});
        window.show();
        // Lets the window system place and frame the shown window before its frame geometry is
        // read.
        QCoreApplication::processEvents();
        const QRect area = window.screen()->availableGeometry();
        const QRect g = window.geometry();
        const QRect frame = window.frameGeometry();
        const std::string where =
            std::string(c.what) + ": " + std::to_string(g.x()) + "," + std::to_string(g.y()) + " " +
            std::to_string(g.width()) + "x" + std::to_string(g.height()) + " on " +
            std::to_string(area.width()) + "x" + std::to_string(area.height());
        EXPECT_LE(frame.width(), area.width()) << where;
        EXPECT_LE(frame.height(), area.height()) << where;
        // A size is kept as is when both sides are at most 7/8 of the available area: 950x650 on
        // 1920x1040 gives 7600 <= 13440 and 5200 <= 7280; otherwise the height must stay at least
        // 3/4 of the area.
        if (c.size.width() * 8 <= area.width() * 7 && c.size.height() * 8 <= area.height() * 7)
            EXPECT_EQ(window.size(), c.size) << where << ": fits as it is";
        else
            EXPECT_GE(window.height() * 4, area.height() * 3) << where << ": not shrunk to nothing";
        // A position set before showing is judged like a restored one: partly on the screen, top
        // not above the area and at least 40 pixels above its bottom.
        if (c.at) {
            // As a restored place: some of it, with its top, stays on the screen
            EXPECT_TRUE(area.intersects(frame)) << where;
            EXPECT_GE(frame.top(), area.top()) << where;
            EXPECT_LE(frame.top(), area.bottom() - 40) << where;
        } else {
            EXPECT_TRUE(area.contains(frame)) << where;
        }
    }
}

TEST_F(WindowGeometry, RoundTripThroughConfigText)
{
    for (bool maximized : {false, true}) {
        QWidget before;
        before.setGeometry(fDesktop.left() + 30, fDesktop.top() + 40, 320, 240);
        cw::setGeometry(before, {before.geometry(), maximized}); // finds the desktop
        cw::State taken;
        taken.takeFrom(before);
        EXPECT_EQ(taken.isMaximized, maximized);
        const std::string text = saveText(taken);
        // The saved text carries the current desktop size, so loading it sets the requested size
        // equal to the real one and the geometry is restored rather than ignored.
        EXPECT_NE(text.find(QString(sizeText()).toStdString()), std::string::npos) << text;

        QWidget after;
        cw::State state;
        // Starting from a fresh widget's values gives any field the text lacks the widget's own
        // value.
        state.takeFrom(after);
        state = loadText(text.c_str(), state);
        cw::setGeometry(after, state);
        EXPECT_EQ(after.normalGeometry(), before.normalGeometry());
        EXPECT_EQ(after.windowState(), before.windowState());
    }
}

} // namespace
