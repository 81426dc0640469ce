/*
 * Tests the dark-mode module in two layers. The first is pure helpers (lightness, palette
 * darkness, built palettes, the OS check and the decide table), which take all their inputs as
 * arguments. The second is the init1/init2/forceOff sequence, which changes the running
 * application's palette and stylesheet. init1 chooses the setting and init2 applies it with a
 * stylesheet path, so the tests always call them in that order. The application-level tests use
 * the DarkMode fixture, whose TearDown switches dark mode off and resets the setting to AUTO.
 */
#include "skin/i_DarkMode.h"

#include <QApplication>
#include <QFile>
#include <QOperatingSystemVersion>
#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// A desktop palette with a light window and black text, the input that AUTO must treat as light.
QPalette lightDesktop()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(0xEF, 0xEF, 0xEF));
    p.setColor(QPalette::WindowText, Qt::black);
    return p;
}

// A near-black window with light grey text: a desktop that isPaletteReallyDark accepts.
QPalette darkDesktop()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    p.setColor(QPalette::WindowText, QColor(0xE0, 0xE0, 0xE0));
    return p;
}

// Dark mode is module state: every test leaves the light look behind
class DarkMode : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // forceOff runs before init1 so the palette and stylesheet are restored first, and only
        // then does the setting go back to AUTO.
        dark::forceOff();
        dark::init1(dark::Setting::AUTO);
    }
};

} // namespace

TEST(DarkModeCalc, Lightness)
{
    struct Case
    {
        QColor color;
        int expected;
    };
    // The expected values fit 2·R + 4·G + B: red gives 2×255 = 510, green 4×255 = 1020, blue 255,
    // and white the sum 1785.
    const Case cases[] = {
        {Qt::white, 1785},         {Qt::black, 0},           {QColor(255, 0, 0), 510},
        {QColor(0, 255, 0), 1020}, {QColor(0, 0, 255), 255},
    };
    for (auto& c : cases)
        EXPECT_EQ(c.expected, dark::lightness(c.color)) << c.color.name().toStdString();
}

TEST(DarkModeCalc, ReallyDark)
{
    EXPECT_TRUE(dark::isPaletteReallyDark(darkDesktop()));
    EXPECT_FALSE(dark::isPaletteReallyDark(lightDesktop()));
    // The module's own dark palette must pass its own darkness check.
    EXPECT_TRUE(dark::isPaletteReallyDark(dark::makeDarkPalette(dark::Setting::DARK)));
    // Light text on a grey window is not dark enough
    QPalette grey;
    grey.setColor(QPalette::Window, QColor(0xB0, 0xB0, 0xB0));
    grey.setColor(QPalette::WindowText, Qt::white);
    EXPECT_FALSE(dark::isPaletteReallyDark(grey));
}

TEST(DarkModeCalc, Palettes)
{
    auto black = dark::makeDarkPalette(dark::Setting::BLACK);
    EXPECT_EQ(QColor(0x00, 0x00, 0x00), black.color(QPalette::Window));
    EXPECT_EQ(QColor(0x00, 0x00, 0x00), black.color(QPalette::Base));
    // In the black palette, buttons are one step above the pure-black window and base, and the
    // disabled Light role matches the button colour.
    EXPECT_EQ(QColor(0x0C, 0x0C, 0x0C), black.color(QPalette::Active, QPalette::Button));
    EXPECT_EQ(QColor(0x0C, 0x0C, 0x0C), black.color(QPalette::Inactive, QPalette::Button));
    EXPECT_EQ(QColor(0x2D, 0x2D, 0x2D), black.color(QPalette::AlternateBase));
    EXPECT_EQ(QColor(0x0C, 0x0C, 0x0C), black.color(QPalette::Disabled, QPalette::Light));

    auto dk = dark::makeDarkPalette(dark::Setting::DARK);
    EXPECT_EQ(QColor(0x1E, 0x1E, 0x1E), dk.color(QPalette::Window));
    EXPECT_EQ(QColor(0x1E, 0x1E, 0x1E), dk.color(QPalette::ToolTipBase));
    EXPECT_EQ(QColor(0x2D, 0x2D, 0x2D), dk.color(QPalette::Button));
    EXPECT_EQ(QColor(0x3C, 0x3C, 0x3C), dk.color(QPalette::AlternateBase));
    EXPECT_EQ(QColor(0x2A, 0x82, 0xDA), dk.color(QPalette::Highlight));
    EXPECT_EQ(QColor(Qt::white), dk.color(QPalette::Active, QPalette::Text));
    EXPECT_EQ(QColor(Qt::darkGray), dk.color(QPalette::Disabled, QPalette::Text));
    EXPECT_EQ(QColor(Qt::darkGray), dk.color(QPalette::Disabled, QPalette::ButtonText));
}

TEST(DarkModeCalc, OsCapable)
{
    using V = QOperatingSystemVersion;
    // Windows 10 builds below 18362 fail, while that build and later ones pass.
    EXPECT_FALSE(dark::isOsCapable(V(V::Windows, 10, 0, 18361)));
    EXPECT_TRUE(dark::isOsCapable(V(V::Windows, 10, 0, 18362)));
    EXPECT_TRUE(dark::isOsCapable(V(V::Windows, 10, 0, 22631)));
    // Only Windows has the old build that lacks dark frames
    EXPECT_TRUE(dark::isOsCapable(V(V::Unknown, 10, 0, 0)));
    EXPECT_TRUE(dark::isOsCapable(QOperatingSystemVersion::current()));
}

TEST(DarkModeCalc, Decide)
{
    using S = dark::Setting;
    using O = dark::Outcome;
    struct Case
    {
        S setting;
        bool darkOs, isOn, darkDesk;
        O expected;
        const char* why;
    };
    // Columns are the setting, whether the OS can show dark frames, whether dark mode is already
    // on, and whether the desktop palette is dark; KEEP means nothing changes. BLACK, like DARK,
    // stays on over a light desktop, and DARK on an incapable OS is left as it is.
    const Case cases[] = {
        {S::LIGHT, false, false, true, O::KEEP, "light: dark mode impossible"},
        {S::LIGHT, true, true, false, O::FORCE_OFF, "light while on"},
        {S::AUTO, true, false, false, O::KEEP, "auto, light desktop"},
        {S::AUTO, true, false, true, O::FORCE_ON, "auto, dark desktop"},
        {S::AUTO, true, true, true, O::KEEP, "auto, dark desktop, already on"},
        {S::AUTO, true, true, false, O::FORCE_OFF, "auto, light desktop while on"},
        {S::DARK, true, false, false, O::FORCE_ON, "dark on a light desktop"},
        {S::DARK, false, false, false, O::KEEP, "dark on an old Windows"},
        {S::BLACK, true, false, true, O::FORCE_ON, "black"},
        {S::BLACK, true, true, false, O::KEEP, "black, already on"},
    };
    for (auto& c : cases) {
        auto desk = c.darkDesk ? darkDesktop() : lightDesktop();
        EXPECT_EQ(c.expected, dark::decide(c.setting, c.darkOs, c.isOn, desk)) << c.why;
    }
}

TEST_F(DarkMode, PlatformVariableUntouched)
{
    // The platform variable is read once and compared after each setting, so init1 must not write
    // it for any of the four settings.
    const auto before = qgetenv("QT_QPA_PLATFORM");
    for (auto s :
         {dark::Setting::AUTO, dark::Setting::LIGHT, dark::Setting::DARK, dark::Setting::BLACK}) {
        dark::init1(s);
        EXPECT_EQ(before, qgetenv("QT_QPA_PLATFORM")) << int(s);
    }
}

TEST_F(DarkMode, StyleSheetHasItsRules)
{
    QFile f(":/Dark.qss");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(f.readAll());
    QStringList selectors;
    // Captures the text before each brace block as its selector; blocks with nested braces would
    // not match. globalMatch keeps file order, so the expected list checks the order of the rules
    // as well as their content.
    static const QRegularExpression rxRule(R"(([^{}]+)\{([^{}]*)\})");
    for (auto it = rxRule.globalMatch(text); it.hasNext();)
        selectors << it.next().captured(1).trimmed();
    const QStringList expected{"QTabBar::tab",
                               "QTabBar::tab:selected",
                               "QTabBar::tab:!selected:hover",
                               "QTabWidget::pane",
                               "QGroupBox",
                               "QPushButton",
                               "QPushButton::disabled",
                               "QPushButton::hover",
                               "QPushButton::pressed",
                               "QHeaderView::section",
                               "QHeaderView::section:hover",
                               "QToolTip"};
    EXPECT_EQ(expected, selectors);
    // Exactly four rules use this repeating gradient start.
    EXPECT_EQ(4, text.count("qlineargradient(spread:repeat, x1:1, y1:0, x2:1, y2:1, stop:0 "));

    // Qt understands it: the buttons' minimum width applies
    dark::init1(dark::Setting::DARK);
    dark::init2(":/Dark.qss");
    ASSERT_TRUE(dark::isActuallyOn());
    // init2 installs the file's text unchanged as the application stylesheet.
    EXPECT_EQ(text, qApp->styleSheet());
    QPushButton button("x");
    // ensurePolished applies the stylesheet now, so sizeHint already reflects the width rule for
    // QPushButton.
    button.ensurePolished();
    EXPECT_GE(button.sizeHint().width(), 80);
}

TEST_F(DarkMode, OnAndOff)
{
    // The palette from before dark mode is kept so the test can check that forceOff brings its
    // window colour back.
    const QPalette desktop = QGuiApplication::palette();
    dark::init1(dark::Setting::DARK);
    dark::init2(":/Dark.qss");
    EXPECT_TRUE(dark::isActuallyOn());
    EXPECT_EQ(QColor(0x1E, 0x1E, 0x1E), QGuiApplication::palette().color(QPalette::Window));
    EXPECT_FALSE(qApp->styleSheet().isEmpty());

    dark::forceOff();
    EXPECT_FALSE(dark::isActuallyOn());
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    EXPECT_EQ(desktop.color(QPalette::Window), QGuiApplication::palette().color(QPalette::Window));
}

TEST_F(DarkMode, LightSettingChangesNothing)
{
    const QPalette desktop = QGuiApplication::palette();
    dark::init1(dark::Setting::LIGHT);
    dark::init2(":/Dark.qss");
    EXPECT_FALSE(dark::isActuallyOn());
    EXPECT_EQ(desktop.color(QPalette::Window), QGuiApplication::palette().color(QPalette::Window));
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
}

TEST_F(DarkMode, AutoFollowsDesktop)
{
    const QPalette before = QGuiApplication::palette();
    // The offscreen desktop is light
    dark::init1(dark::Setting::AUTO);
    dark::init2(":/Dark.qss");
    EXPECT_FALSE(dark::isActuallyOn());

    QApplication::setPalette(darkDesktop());
    // A second init2 after the desktop palette changes makes AUTO decide again, and this time it
    // turns dark mode on.
    dark::init2(":/Dark.qss");
    EXPECT_TRUE(dark::isActuallyOn());
    dark::forceOff();
    // forceOff returns the palette that was in place when dark mode came on, here the dark
    // desktop, so the original palette is set back by hand.
    EXPECT_EQ(darkDesktop().color(QPalette::Window),
              QGuiApplication::palette().color(QPalette::Window));
    QApplication::setPalette(before);
}

TEST_F(DarkMode, MissingStyleSheetRestoresPalette)
{
    const QPalette desktop = QGuiApplication::palette();
    dark::init1(dark::Setting::DARK);
    // A stylesheet that cannot be read leaves dark mode off, with the earlier window and button
    // colours and an empty stylesheet.
    dark::init2(":/NoSuch.qss");
    EXPECT_FALSE(dark::isActuallyOn());
    EXPECT_EQ(desktop.color(QPalette::Window), QGuiApplication::palette().color(QPalette::Window));
    EXPECT_EQ(desktop.color(QPalette::Button), QGuiApplication::palette().color(QPalette::Button));
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
}
