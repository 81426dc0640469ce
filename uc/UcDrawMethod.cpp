// How a code point is painted: drawing method, sample proxy, glyph presence, tofu state.

#include "core/u_Qstrings.h"
#include "uc/SvgChecker.h"
#include "uc/UcData.h"
#include "uc/UcFonts.h"
#include "uc/UcLib.h"
#include "uc/UcTables.h"

namespace uc {

// Default style settings, shared by callers such as tofuInfo that pass no user choice.
const GlyphStyleSets GlyphStyleSets::EMPTY{};

namespace {

constexpr char32_t DOTTED_CIRCLE = 0x25CC;
constexpr char32_t FIRST_NONMARCHEN_MARK = 0x11CB1; // Marchen marks from here on sit normally

EcScript marchenScript()
{
    // Looked up once, on first use; EcScript::NN is returned when no script has the code "Marc".
    // The index comes from the pointer's offset into scriptInfo.
    static const EcScript r = [] {
        auto s = findScript("Marc");
        return s ? static_cast<EcScript>(s - scriptInfo) : EcScript::NN;
    }();
    return r;
}

const Script& scriptOf(EcScript ec)
{
    // There is no range check: ec must be a valid index into scriptInfo.
    return scriptInfo[static_cast<int>(ec)];
}

bool isMarkCategory(EcCategory cat)
{
    return cat == EcCategory::Mc || cat == EcCategory::Me || cat == EcCategory::Mn;
}

// Cf with a non-empty abbreviation text: the system shows nothing of its own
bool isAbbreviatedFormat(const Cp& cp)
{
    return cp.ecCategory == EcCategory::Cf && !cp.getText(TextRole::ABBREV).empty();
}

bool isInvisible(const Cp& cp)
{
    // NO_GLYPH wins over the category. Otherwise the control, line-separator and
    // paragraph-separator categories count as invisible, and so do format characters with an
    // abbreviation.
    if (cp.flags.have(Cfg::NO_GLYPH))
        return true;
    switch (cp.ecCategory) {
    case EcCategory::Cc:
    case EcCategory::Zl:
    case EcCategory::Zp:
        return true;
    default:
        return isAbbreviatedFormat(cp);
    }
}

DrawMethod emojiMethod(const Cp& cp, EmojiDraw emojiDraw)
{
    // The VS15_EMOJI flag moves a code point toward text drawing in the CONSERVATIVE and
    // MOSTLY_GRAPHIC modes.
    const bool vs15 = cp.flags.have(Cfg::VS15_EMOJI);
    switch (emojiDraw) {
    case EmojiDraw::TEXT:
        return DrawMethod::SAMPLE;
    case EmojiDraw::CONSERVATIVE:
        return vs15 ? DrawMethod::SAMPLE : DrawMethod::SVG_EMOJI;
    case EmojiDraw::MOSTLY_GRAPHIC:
        // Under MOSTLY_GRAPHIC, a VS15-flagged code point stays an emoji only in blocks flagged
        // GRAPHIC_EMOJI.
        if (!vs15 || blockOf(cp.code)->flags.have(Bfg::GRAPHIC_EMOJI))
            return DrawMethod::SVG_EMOJI;
        return DrawMethod::SAMPLE;
    default:
        return DrawMethod::SVG_EMOJI;
    }
}

} // namespace

DrawMethod Cp::drawMethod(EmojiDraw emojiDraw, const GlyphStyleSets& sets) const
{
    // An explicit draw field in the flags overrides every rule below; only DRAW_SVG_EMOJI still
    // depends on the emoji setting.
    switch (static_cast<Cfg>(drawField())) {
    case Cfg::DRAW_SPACE:
        return DrawMethod::SPACE;
    case Cfg::DRAW_ABBREVIATION:
        return DrawMethod::ABBREVIATION;
    case Cfg::DRAW_CUSTOM_CONTROL:
        return DrawMethod::CUSTOM_CONTROL;
    case Cfg::DRAW_SAMPLED_CONTROL:
        return DrawMethod::SAMPLED_CONTROL;
    case Cfg::DRAW_VIRTUAL_VIRAMA:
        return DrawMethod::VIRTUAL_VIRAMA;
    case Cfg::DRAW_SVG_EMOJI:
        return emojiMethod(*this, emojiDraw);
    default:;
    }

    // A non-zero VERT setting turns every code point of a VERT-channel block sideways, with the
    // block's VERT_CCW flag choosing the direction. This check comes before the category rules.
    if (sets[EcGlyphStyleChannel::VERT] != 0) {
        auto& block = *blockOf(code);
        if (block.ecStyleChannel == EcGlyphStyleChannel::VERT)
            return block.flags.have(Bfg::VERT_CCW) ? DrawMethod::VERTICAL_CCW
                                                   : DrawMethod::VERTICAL_CW;
    }
    switch (ecCategory) {
    case EcCategory::Zs:
        if (ecScript == EcScript::Ogam) // its space is a visible line
            return DrawMethod::SAMPLE;
        // A space with line-break class GL (non-breaking) is drawn framed.
        return breakClass == BreakClass::GL ? DrawMethod::SPACE_FRAMED : DrawMethod::SPACE;
    case EcCategory::Cc:
    case EcCategory::Cf:
        return DrawMethod::SAMPLED_CONTROL;
    case EcCategory::Mn:
        if (ecScript == marchenScript())
            return code.value() < FIRST_NONMARCHEN_MARK ? DrawMethod::MARCHEN : DrawMethod::SAMPLE;
        return DrawMethod::SAMPLE;
    default:
        return DrawMethod::SAMPLE;
    }
}

bool Cp::hasGlyph() const
{
    return !isInvisible(*this);
}

QString Cp::osProxy() const
{
    // Invisible code points have no proxy and get an empty string.
    if (isInvisible(*this))
        return {};
    if (isMark())
        return markProxy(code);
    QString r;
    str::append(r, char32_t(code));
    return r;
}

QString Cp::markProxy(char32_t shown) const
{
    QString r;
    // Leaves room for one direction mark, the dotted circle and a surrogate pair.
    r.reserve(4);
    auto& script = scriptOf(ecScript);
    // RTL_MARK wins when a script has both flags.
    if (script.flags.have(Sfg::RTL_MARK))
        r += QChar(0x200F);
    else if (script.flags.have(Sfg::ALM_MARK))
        r += QChar(0x061C);
    // The dotted circle gives the combining mark a base to sit on.
    r += QChar(DOTTED_CIRCLE);
    str::append(r, shown);
    return r;
}

bool isGlyphStyleOffered(EcGlyphStyleChannel channel, unsigned setting)
{
    const auto& info = glyphStyleChannelInfo[static_cast<int>(channel)];
    // Settings past the channel's count are never offered. Every other setting in range except 1
    // is offered without any check.
    if (setting >= static_cast<unsigned>(info.nSettings))
        return false;
    // Only setting 1 moves letters to the alternative glyphs of their font
    if (setting != 1)
        return true;
    // Setting 1 is refused if any code point flagged for it uses a font that has alternates
    // (non-zero altDelta) but lacks that code point's alternate glyph.
    for (auto& block : blocks) {
        if (block.ecStyleChannel != channel || !block.firstAllocated)
            continue;
        for (auto* cp = block.firstAllocated; cp <= block.lastAllocated; ++cp) {
            // Example: setting 1 tests the bit STYLE_0 << 1.
            if (!cp->flags.have(static_cast<Cfg>(unsigned(Cfg::STYLE_0) << setting)))
                continue;
            auto& font = *cp->font(match::Normal::INST);
            if (font.altDelta != 0 && !font.hasAltGlyph(cp->code))
                return false;
        }
    }
    return true;
}

SampleProxy Cp::sampleProxy(ProxyType type, EmojiDraw emojiDraw, const GlyphStyleSets& sets) const
{
    // SAMPLE always yields text. MARCHEN and SAMPLED_CONTROL yield text only for DRAW proxies, and
    // every other method gets an empty proxy.
    auto method = drawMethod(emojiDraw, sets);
    switch (method) {
    case DrawMethod::SAMPLE:
        break;
    case DrawMethod::MARCHEN:
    case DrawMethod::SAMPLED_CONTROL:
        if (type == ProxyType::DRAW)
            break;
        return {};
    default:
        return {};
    }

    // Normal accepts the record that ends each chain, so font() returns a non-null record here.
    auto& font = *this->font(match::Normal::INST);
    SampleProxy r;
    r.styleSheet = font.styleSheet;
    char32_t c = code;
    // Recoding comes first, so every later step, including the style shift, works on the font's
    // own code point.
    if (font.recode)
        c = font.recode(c);

    if (font.flags.have(Ffg::CUSTOM_PROXY)) {
        if (c == 0x1BC9E) { // a Duployan mark that needs room on both sides
            // One leading no-break space, the mark (up to two UTF-16 units) and four trailing
            // no-break spaces make at most seven units.
            r.text.reserve(7);
            r.text += QChar(0xA0);
            str::append(r.text, c);
            r.text += QStringLiteral(u"\u00A0\u00A0\u00A0\u00A0");
            return r;
        }
        // These code points are written bare, without the dotted circle that a mark would get.
        if (c >= 0x1CF42 && c <= 0x1CF46) {
            str::append(r.text, c);
            return r;
        }
    }

    // The shift happens only for setting 1, when the code point carries STYLE_0 << 1 and the font
    // has the alternate; then c moves by altDelta. Setting 0 never shifts.
    if (flags.have(Cfg::STYLE_MASK)) {
        auto ch = blockOf(code)->ecStyleChannel;
        if (ch != EcGlyphStyleChannel::NONE) {
            auto setting = sets[ch];
            auto nSettings =
                static_cast<unsigned>(glyphStyleChannelInfo[static_cast<int>(ch)].nSettings);
            // A font without the alternative glyph draws the ordinary one
            if (setting < nSettings && (flags.numeric() & (unsigned(Cfg::STYLE_0) << setting)) &&
                setting == 1 && font.hasAltGlyph(c))
                c += font.altDelta;
        }
    }

    // Marks get a dotted-circle base unless the font's MARK_ALONE flag asks for the bare mark.
    // Here c is already recoded and style-shifted.
    if (isMarkCategory(ecCategory) && !font.flags.have(Ffg::MARK_ALONE)) {
        r.text = markProxy(c);
    } else {
        r.text.reserve(4);
        str::append(r.text, c);
        // DOUBLE_SAMPLE writes the character twice; reserve(4) covers two surrogate pairs.
        if (font.flags.have(Ffg::DOUBLE_SAMPLE))
            str::append(r.text, c);
    }
    return r;
}

TofuInfo Cp::tofuInfo(SvgChecker& checker) const
{
    TofuInfo r;
    auto& block = *blockOf(code);
    r.block = &block;
    // The code point's own script decides the East Asian group, but the block's script decides the
    // hieroglyphic group.
    if (block.flags.have(Bfg::IDEOGRAPHIC) || scriptOf(ecScript).ecContinent == EcContinent::CJK)
        r.group = TofuInfo::GROUP_EAST_ASIAN;
    else if (scriptTypeInfo[static_cast<int>(scriptOf(block.ecScript).ecType)].isHieroglyphic)
        r.group = TofuInfo::GROUP_HIEROGLYPHIC;
    else
        r.group = TofuInfo::GROUP_OTHER;

    // A fixed emoji mode and the default style settings keep the tofu state independent of the
    // user's choices.
    auto method = drawMethod(EmojiDraw::MOSTLY_GRAPHIC, GlyphStyleSets::EMPTY);
    // Depends on the order of DrawMethod: methods before VIRTUAL_VIRAMA count as font-drawn. Such
    // a code point is tofu when NullForTofu finds no record for it.
    if (method < DrawMethod::VIRTUAL_VIRAMA) {
        r.state = font(match::NullForTofu::INST) ? TofuState::GOOD : TofuState::TOFU;
    } else if (method == DrawMethod::SVG_EMOJI) {
        // An emoji counts only when the SVG checker can draw it, and then it is CUSTOM rather than
        // GOOD.
        r.state = checker.canDraw(code) ? TofuState::CUSTOM : TofuState::TOFU;
    } else {
        // Every remaining method counts as drawn by the program itself.
        r.state = TofuState::CUSTOM;
    }
    return r;
}

} // namespace uc
