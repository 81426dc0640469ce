// Popups placed on real (offscreen) screens: a main screen, one at negative coordinates and
// one below, run once at device pixel ratio 1 and once at 2. Wherever the anchor is, the
// popup stays whole on the anchor's screen.

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <gtest/gtest.h>

#include "widgets/FmPopup.h"

namespace {

// Before the application object exists; the scale factor comes from the test's environment.
// Qt reads the platform's arguments as Latin-1 and splits them at ':': the file goes by its path
// from the working folder, which holds nothing of the clone's own path.
const bool platformSet = [] {
    qputenv("QT_QPA_PLATFORM",
            "offscreen:configfile=" + QDir::current().relativeFilePath(GLYPHARY_SCREENS).toUtf8());
    return true;
}();

class PopupScreens : public ::testing::Test
{
protected:
    pop::ClickMemory fMemory;
    QWidget fOwner;

    QScreen* screenNamed(const char* name)
    {
        for (auto s : QGuiApplication::screens())
            if (s->name() == QLatin1String(name))
                return s;
        return nullptr;
    }

    // A long text: taller than 349 pixels at its natural width, so the width search runs
    static QString longText(int nWords)
    {
        QString s;
        for (int i = 0; i < nWords; ++i)
            s += QStringLiteral("word%1 ").arg(i);
        return s;
    }
};

TEST_F(PopupScreens, StayOnTheirScreen)
{
    ASSERT_EQ(QGuiApplication::screens().size(), 3) << "run with the screens of the fixture";
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
        EXPECT_EQ(QGuiApplication::screens()[1]->devicePixelRatio(), 2.0);
    }
    FmPopup popup(&fOwner, fMemory, "LightYellow", "black");
    for (const char* name : {"main", "left", "below"}) {
        auto screen = screenNamed(name);
        ASSERT_TRUE(screen);
        const QRect g = screen->availableGeometry();
        fOwner.setGeometry(g.adjusted(50, 50, -50, -50));
        fOwner.show();
        const QRect anchors[]{
            {g.left(), g.top(), 30, 20},
            {g.right() - 30, g.top(), 30, 20},
            {g.left(), g.bottom() - 20, 30, 20},
            {g.right() - 30, g.bottom() - 20, 30, 20},
            {g.center().x(), g.center().y(), 30, 20},
        };
        for (int nWords : {5, 200, 400}) {
            popup.setText(longText(nWords));
            for (auto& anchor : anchors) {
                popup.popupAtAbs(&fOwner, anchor);
                EXPECT_TRUE(popup.isVisible());
                EXPECT_TRUE(g.contains(popup.geometry()))
                    << name << " dpr " << screen->devicePixelRatio() << " words " << nWords
                    << " anchor " << anchor.x() << "," << anchor.y() << " popup "
                    << popup.geometry().x() << "," << popup.geometry().y() << " " << popup.width()
                    << "x" << popup.height();
                EXPECT_EQ(fMemory.widget, &fOwner);
                EXPECT_EQ(fMemory.absRect, anchor);
            }
        }
    }
}

// The owner on the main screen leaves no room on another: the popup uses that whole screen
TEST_F(PopupScreens, AnchorOnAnotherScreen)
{
    auto main = screenNamed("main");
    ASSERT_TRUE(main);
    fOwner.setGeometry(main->availableGeometry().adjusted(50, 50, -50, -50));
    fOwner.show();
    FmPopup popup(&fOwner, fMemory, "LightYellow", "black");
    popup.setText(longText(100));
    for (const char* name : {"left", "below"}) {
        auto screen = screenNamed(name);
        ASSERT_TRUE(screen);
        const QRect g = screen->availableGeometry();
        for (QRect anchor : {QRect(g.left() + 10, g.top() + 5, 30, 20),
                             QRect(g.right() - 40, g.bottom() - 30, 30, 20)}) {
            popup.popupAtAbs(&fOwner, anchor);
            EXPECT_TRUE(g.contains(popup.geometry()))
                << name << " " << popup.geometry().x() << "," << popup.geometry().y();
        }
    }
}

TEST_F(PopupScreens, SmallKeepsNaturalSize)
{
    FmPopup popup(&fOwner, fMemory, "LightYellow", "black");
    popup.setText(QStringLiteral("Short"));
    fOwner.setGeometry(100, 100, 800, 600);
    fOwner.show();
    popup.popupAtAbs(&fOwner, {200, 200, 30, 20});
    EXPECT_EQ(popup.size(), popup.sizeHint());
    EXPECT_EQ(popup.pos(), QPoint(200, 219)) << "below the anchor, from its last row";

    // Again at the remembered anchor
    popup.hide();
    popup.popupAtAbsBacked(nullptr, {});
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.pos(), QPoint(200, 219));
}

} // namespace
