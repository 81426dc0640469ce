#pragma once

// Fixed colour pairs and inline styles of the light and dark looks. Each function returns
// the dark variant while dark::isActuallyOn() holds, at the moment of the call: texts built
// earlier keep their colours.

#include <QColor>

// Class rules of every description page (.copy, .popup, .inet, .query…)
const char* stylesWiki();
// Warnings about glyphs the system draws wrongly
const char* styleMisrender();
// Popup links built in code
const char* stylePopup();
// The code label of library tiles
const char* stylePopupLo();
// Go-to links of the sample head and the character popup
const char* styleInet();
// The favourites back-link of the showcase
const char* styleBigInet();

// Colour names for style sheets and HTML
const char* cnameInet();
const char* cnameBgPopup();
const char* cnameBorderPopup();

inline constexpr QColor CLA_MESSAGE_DARK{70, 130, 180, 220};
inline constexpr QColor CLA_MESSAGE_LIGHT{0, 0, 0, 180};
// Background of the transient message
QColor claMessage();
