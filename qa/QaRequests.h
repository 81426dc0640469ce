#pragma once

// Searches of the hidden QA actions: every code point drawn by one method, and the Latin,
// Greek and Cyrillic code points whose font the font table marks as doubtful.

#include "uc/UcData.h"
#include "uc/request.h"

namespace qa {

// Code points whose drawing method (graphic emoji, default glyph styles) is the held one.
class DrawMethodRequest final : public uc::Request
{
public:
    explicit DrawMethodRequest(uc::DrawMethod aMethod) : fMethod(aMethod) {}
    bool hasChars() const override { return true; }
    bool isOk(const uc::Cp& cp) const override;

private:
    uc::DrawMethod fMethod;
};

class BadFontRequest final : public uc::Request
{
public:
    bool hasChars() const override { return true; }
    bool isOk(const uc::Cp& cp) const override;
    static const BadFontRequest INST;
};

} // namespace qa
