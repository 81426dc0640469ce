#pragma once

// The code of a character as the panels show it: upper-case hexadecimal of at least four
// digits, and "U+" with a click-to-copy anchor that looks like plain text with a faint
// underline.

#include <QString>

#include <string_view>

namespace codetext {

// Closes the class attribute at once: the anchor gets an empty class and this inline style
inline constexpr std::string_view COPY_STYLE_CLASS =
    "' style='color:palette(window-text); text-decoration:none; "
    "background:qlineargradient(x1:0, y1:1, x2:0, y2:0, stop:0 rgba(128,128,128,45%), "
    "stop:0.05 #00000000, stop:1 #00000000);";

inline QString hex4(char32_t code)
{
    return QString::number(uint32_t(code), 16).toUpper().rightJustified(4, u'0');
}

// "U+" and the copy anchor of the code
QString copyableCode(char32_t code);

} // namespace codetext
