/*
 * Checks the program's stylesheet strings against fixed expected text, first in the light look and
 * then with dark mode on. Dark mode is global module state, so each dark check runs inside
 * inDarkMode. That helper turns dark mode on through the init1/init2 pair, then sets the automatic
 * setting back so later tests start light.
 */
#include "skin/Skin.h"

#include "skin/i_DarkMode.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string_view>

namespace {

// Runs the body with the program's dark palette on, then returns to the light look
template <class Body> void inDarkMode(Body body)
{
    // init1 picks the setting and init2 then loads the stylesheet; the assert keeps the body from
    // running against a palette that never turned dark.
    dark::init1(dark::Setting::DARK);
    dark::init2(":/Dark.qss");
    ASSERT_TRUE(dark::isActuallyOn());
    body();
    // Turning off first and then resetting to AUTO leaves the same state that the DarkMode
    // fixture's TearDown leaves.
    dark::forceOff();
    dark::init1(dark::Setting::AUTO);
}

// Both looks begin with this same rule, so only later rules tell them apart.
constexpr std::string_view FIRST_RULE =
    ".copy { color:palette(window-text); text-decoration:none; background:qlineargradient(x1:0, "
    "y1:1, x2:0, y2:0, stop:0 #808080, stop:0.05 #00000000, stop:1 #00000000); } ";

} // namespace

TEST(Skin, StylesWiki)
{
    std::string_view light = stylesWiki();
    // The exact length catches any added, dropped or edited rule; the dark text is longer (1372
    // against 1354) because its colours are spelt differently.
    EXPECT_EQ(1354u, light.size());
    EXPECT_TRUE(light.starts_with(FIRST_RULE));
    EXPECT_TRUE(light.ends_with(".popkey { color:DarkGreen; text-decoration:none; } "));
    // These two rules sit back to back with no space between them.
    EXPECT_NE(light.find(".tr { color: Goldenrod; }.query { color:#1565C0;"), light.npos);

    inDarkMode([] {
        std::string_view dark = stylesWiki();
        EXPECT_EQ(1372u, dark.size());
        EXPECT_TRUE(dark.starts_with(FIRST_RULE));
        EXPECT_TRUE(dark.ends_with(".popkey { color:#BBFFBB; text-decoration:none; } "));
        EXPECT_NE(dark.find(".altname { color:#909090; text-decoration:none; background:"
                            "qlineargradient(x1:0, y1:1, x2:0, y2:0, stop:0 #808080, stop:0.04 "
                            "#00000000, stop:1 #00000000); font-weight:bold; }"),
                  dark.npos);
    });
}

TEST(Skin, PairsFollowDarkMode)
{
    struct Case
    {
        const char* (*fn)();
        const char* dark;
        const char* light;
    };
    // Each function is called once in the light look and again in dark mode, and must return
    // exactly the matching string each time.
    const Case cases[] = {
        {styleMisrender, "color:#EF2929", "color:#CC0000"},
        {cnameBgPopup, "#1E3333", "LightYellow"},
        {cnameBorderPopup, "SlateGray", "black"},
        {cnameInet, "DeepSkyBlue", "#1565C0"},
        {stylePopup,
         "color:MediumSpringGreen; text-decoration:none; background:qlineargradient(x1:0, y1:1, "
         "x2:0, y2:0, stop:0 MediumSpringGreen, stop:0.04 #00000000, stop:1 #00000000);",
         "color:ForestGreen; text-decoration:none; background:qlineargradient(x1:0, y1:1, "
         "x2:0, y2:0, stop:0 ForestGreen, stop:0.05 #00000000, stop:1 #00000000);"},
        {stylePopupLo,
         "color:#BBFFBB; text-decoration:none; background:qlineargradient(x1:0, y1:1, x2:0, "
         "y2:0, stop:0 #BBFFBB, stop:0.04 #00000000, stop:1 #00000000);",
         "color:DarkGreen; text-decoration:none; background:qlineargradient(x1:0, y1:1, x2:0, "
         "y2:0, stop:0 DarkGreen, stop:0.04 #00000000, stop:1 #00000000);"},
        {styleInet,
         "color:DeepSkyBlue; text-decoration:none; background:qlineargradient(x1:0, y1:1, x2:0, "
         "y2:0, stop:0 DeepSkyBlue, stop:0.05 #00000000, stop:1 #00000000);",
         "color:#1565C0; text-decoration:none; background:qlineargradient(x1:0, y1:1, x2:0, "
         "y2:0, stop:0 #1565C0, stop:0.05 #00000000, stop:1 #00000000);"},
        {styleBigInet,
         "color:DeepSkyBlue; text-decoration:none; background:qlineargradient(x1:0, y1:1, x2:0, "
         "y2:0, stop:0 rgba(21,101,192,35%), stop:0.05 #00000000, stop:1 #00000000);",
         "color:#1565C0; text-decoration:none; background:qlineargradient(x1:0, y1:1, x2:0, "
         "y2:0, stop:0 rgba(21,101,192,35%), stop:0.05 #00000000, stop:1 #00000000);"},
    };
    for (auto& c : cases)
        EXPECT_STREQ(c.light, c.fn());
    EXPECT_EQ(QColor(0, 0, 0, 180), claMessage());
    inDarkMode([&] {
        for (auto& c : cases)
            EXPECT_STREQ(c.dark, c.fn());
        EXPECT_EQ(QColor(70, 130, 180, 220), claMessage());
    });
}
