/*
 * Search predicates for QA. DrawMethodRequest matches code points drawn by the held method.
 * BadFontRequest matches Latin, Greek and Cyrillic code points whose font carries a bad-Tangut
 * flag, or a bad-Latin flag together with a modifier or subscript name.
 */
#include "qa/QaRequests.h"

#include "uc/UcFonts.h"
#include "uc/UcLib.h"

namespace qa {

const BadFontRequest BadFontRequest::INST;

bool DrawMethodRequest::isOk(const uc::Cp& cp) const
{
    return cp.drawMethod(uc::EmojiDraw::MOSTLY_GRAPHIC, uc::GlyphStyleSets::EMPTY) == fMethod;
}

bool BadFontRequest::isOk(const uc::Cp& cp) const
{
    switch (cp.ecScript) {
    case uc::EcScript::Cyrl:
    case uc::EcScript::Grek:
    case uc::EcScript::Latn:
        break;
    default:
        return false;
    }
    // Fonts are resolved with NullForTofu, so a tofu code point has no font and does not match.
    auto font = cp.font(match::NullForTofu::INST);
    if (!font)
        return false;
    if (!(font->flags2 & uc::Font::F2_BAD_LATIN))
        return font->flags2 & uc::Font::F2_BAD_TANGUT;
    // Only the small forms of the letters are doubtful in such a font
    auto name = cp.explicitMainName();
    return name.find(u8"modifier") != name.npos || name.find(u8"subscript") != name.npos;
}

} // namespace qa
