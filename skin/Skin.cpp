/*
 * Supplies the stylesheet and inline styles for rich texts, popup and internet links, misrendering
 * marks and a few colour names, each in a dark and a light variant. Every getter asks whether dark
 * mode is actually on at the moment of the call and returns that variant. Links get their
 * underline from a gradient background rather than text decoration.
 */
#include "skin/Skin.h"

#include "skin/i_DarkMode.h"

namespace {

// A link with a thin underline at the bottom, transparent above the fraction
#define LINK(text, under, frac)                                                                    \
    "color:" text "; text-decoration:none; background:qlineargradient(x1:0, y1:1, x2:0, y2:0, "    \
    "stop:0 " under ", stop:" frac " #00000000, stop:1 #00000000);"

// RULE pastes a selector and its declarations into one CSS rule. LINK draws its underline as a
// vertical gradient from the under colour at the bottom, fading to transparent at frac of the
// height; 0.05 gives the lowest 5%.
#define RULE(selector, decl) selector " { " decl " }"

// clang-format off
constexpr const char* WIKI_DARK =
    RULE(".copy", LINK("palette(window-text)", "#808080", "0.05")) " "
    RULE(".altname", LINK("#909090", "#808080", "0.04") " font-weight:bold;") " "
    RULE(".bigcopy", LINK("palette(window-text)", "rgba(128,128,128,45%)", "0.05")) " "
    RULE(".popup", LINK("MediumSpringGreen", "MediumSpringGreen", "0.04")) " "
    RULE(".deprecated", LINK("#EF2929", "#EF2929", "0.04")) " "
    RULE(".deph, .altname2", "color: #909090;") " "
    RULE(".inet", LINK("DeepSkyBlue", "DeepSkyBlue", "0.05")) " "
    RULE(".missing", "color: #EF2929;") " "
    RULE(".tr", "color: Goldenrod;")
    RULE(".query", "color:DeepSkyBlue; text-decoration:none;") " "
    RULE(".popdark", LINK("#BBFFBB", "#BBFFBB", "0.04")) " "
    RULE(".popkey", "color:#BBFFBB; text-decoration:none;") " ";

constexpr const char* WIKI_LIGHT =
    RULE(".copy", LINK("palette(window-text)", "#808080", "0.05")) " "
    RULE(".altname", LINK("#808080", "#808080", "0.04") " font-weight:bold;") " "
    RULE(".bigcopy", LINK("palette(window-text)", "rgba(128,128,128,45%)", "0.05")) " "
    RULE(".popup", LINK("ForestGreen", "ForestGreen", "0.05")) " "
    RULE(".deprecated", LINK("#CC0000", "#CC0000", "0.04")) " "
    RULE(".deph, .altname2", "color: #808080;") " "
    RULE(".inet", LINK("#1565C0", "#1565C0", "0.05")) " "
    RULE(".missing", "color: #EF2929;") " "
    RULE(".tr", "color: Goldenrod;")
    RULE(".query", "color:#1565C0; text-decoration:none;") " "
    RULE(".popdark", LINK("DarkGreen", "DarkGreen", "0.04")) " "
    RULE(".popkey", "color:DarkGreen; text-decoration:none;") " ";
// clang-format on

constexpr const char* POPUP_DARK = LINK("MediumSpringGreen", "MediumSpringGreen", "0.04");
// These inline styles repeat the .popup, .popdark and .inet declarations of the sheets for single
// links.
constexpr const char* POPUP_LIGHT = LINK("ForestGreen", "ForestGreen", "0.05");
constexpr const char* POPUP_LO_DARK = LINK("#BBFFBB", "#BBFFBB", "0.04");
constexpr const char* POPUP_LO_LIGHT = LINK("DarkGreen", "DarkGreen", "0.04");
constexpr const char* INET_DARK = LINK("DeepSkyBlue", "DeepSkyBlue", "0.05");
constexpr const char* INET_LIGHT = LINK("#1565C0", "#1565C0", "0.05");
// Big links keep the theme's text colour, but both themes underline them with the same translucent
// blue.
constexpr const char* BIG_INET_DARK = LINK("DeepSkyBlue", "rgba(21,101,192,35%)", "0.05");
constexpr const char* BIG_INET_LIGHT = LINK("#1565C0", "rgba(21,101,192,35%)", "0.05");

#undef RULE
#undef LINK

// Asks on every call, so a theme switch shows in the next call without any cached value.
template <class T> T pick(T darkVariant, T lightVariant)
{
    return dark::isActuallyOn() ? darkVariant : lightVariant;
}

} // namespace

// clang-format off
const char* stylesWiki() { return pick(WIKI_DARK, WIKI_LIGHT); }
// The dark variant is the .missing red, and the light variant is the .deprecated red.
const char* styleMisrender() { return pick("color:#EF2929", "color:#CC0000"); }
const char* stylePopup() { return pick(POPUP_DARK, POPUP_LIGHT); }
const char* stylePopupLo() { return pick(POPUP_LO_DARK, POPUP_LO_LIGHT); }
const char* styleInet() { return pick(INET_DARK, INET_LIGHT); }
const char* styleBigInet() { return pick(BIG_INET_DARK, BIG_INET_LIGHT); }
// Bare colour names for places that build their own style; cnameInet matches the .inet colours.
const char* cnameInet() { return pick("DeepSkyBlue", "#1565C0"); }
const char* cnameBgPopup() { return pick("#1E3333", "LightYellow"); }
const char* cnameBorderPopup() { return pick("SlateGray", "black"); }
QColor claMessage() { return pick(CLA_MESSAGE_DARK, CLA_MESSAGE_LIGHT); }
// clang-format on
