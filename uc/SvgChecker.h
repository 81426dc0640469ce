#pragma once

// The question the character database asks the emoji painter.

namespace uc {

// Whether a code point can be drawn as an SVG emoji (the emoji painter answers).
class SvgChecker
{
public:
    virtual bool canDraw(char32_t cp) = 0;
    virtual ~SvgChecker() = default;
};

} // namespace uc
