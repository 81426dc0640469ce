// Samples in descriptions: font elements that name the families of a font record, split
// into runs by the record of the chain that covers each character where the record asks.

#include "core/u_Qstrings.h"
#include "core/u_SkewText.h"
#include "uc/UcFonts.h"
#include "uc/UcOldInput.h"
#include "wiki/MyWiki.h"

namespace {

// The digit of " size='+N'", or 0 for none.
int sizeDigit(const uc::Font& font, int sizeCode, Flags<mywiki::Affg> flags)
{
    auto bigSize = [flags] {
        return (loc::active::design.hieroBigger && !flags.have(mywiki::Affg::FULL_SIZE)) ? 2 : 3;
    };
    // Example: sizeCode -1 on a record with DESC_SMALL but not DESC_BIG gives 1, so the element
    // gets " size='+1'". Only code 0 leads to no size attribute.
    switch (sizeCode) {
    case 0:
        return 0;
    case -1:
        if (font.flags.have(uc::Ffg::DESC_BIG))
            return bigSize();
        return font.flags.have(uc::Ffg::DESC_SMALL) ? 1 : 2;
    case 3:
        return bigSize();
    default:
        return 1;
    }
}

void openFont(QString& out, const uc::Font& font, int sizeCode, Flags<mywiki::Affg> flags)
{
    out += QLatin1String("<font face='");
    out += font.familiesComma();
    out += QLatin1Char('\'');
    // A zero digit leaves the size attribute out. Every other result is 1 to 3, so '0' + digit
    // always makes one character.
    if (int digit = sizeDigit(font, sizeCode, flags)) {
        out += QLatin1String(" size='+");
        out += QChar(u'0' + digit);
        out += QLatin1Char('\'');
    }
    out += QLatin1Char('>');
}

// The record of the chain from `font` that shows cp in descriptions.
const uc::Font& recordFor(const uc::Font& font, char32_t cp)
{
    // Without FALL_TO_NEXT the record shows every character itself, and the chain is not walked.
    if (!font.flags.have(uc::Ffg::FALL_TO_NEXT))
        return font;
    const uc::Font* p = &font;
    const uc::Font* const last = uc::fontInfo + uc::N_FONTS - 1;
    // The walk stops at the first record that lacks FALL_TO_NEXT, is the table's last entry, or is
    // usable in descriptions and supports cp. So the result can be a chain's end that does not
    // support cp. The last-entry bound keeps p inside fontInfo.
    while (p->flags.have(uc::Ffg::FALL_TO_NEXT) && p != last &&
           (p->flags.have(uc::Ffg::DESC_SKIP) || !p->doesSupportChar(cp)))
        ++p;
    return *p;
}

} // namespace

void mywiki::appendNormalFont(QString& out, const uc::Font& font, std::u32string_view run,
                              int sizeCode, Flags<Affg> flags)
{
    // An empty run writes nothing, so no empty font element appears.
    if (run.empty())
        return;
    openFont(out, font, sizeCode, flags);
    str::append(out, run);
    out += QLatin1String("</font>");
}

void mywiki::appendExtendedFont(QString& out, const uc::Font& font, std::string_view text,
                                int sizeCode, Flags<Affg> flags)
{
    std::u32string run;
    const uc::Font* runFont = nullptr;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p != end) {
        char32_t cp = 0;
        // Every malformed or cut-off piece shows as one replacement character.
        if (skewtext::detail::readUtf8(p, end, cp) != skewtext::detail::Step::CP)
            cp = 0xFFFD;
        const uc::Font& f = recordFor(font, cp);
        // Neighbouring code points that map to the same record share one run, and a change of
        // record flushes the run before it. Example: "aβb" where only β falls to the next record
        // gives three font elements.
        if (&f != runFont) {
            if (runFont)
                appendNormalFont(out, *runFont, run, sizeCode, flags);
            run.clear();
            runFont = &f;
        }
        run.push_back(cp);
    }
    // runFont is still null only when the text was empty, and then nothing is written.
    if (runFont)
        appendNormalFont(out, *runFont, run, sizeCode, flags);
}

void mywiki::appendFont(QString& out, const uc::Font& font, std::string_view text, int sizeCode,
                        Flags<Affg> flags)
{
    // Per-character records go the extended way even for empty text, which there also writes
    // nothing.
    if (font.flags.have(uc::Ffg::DESC_PER_CHAR)) {
        appendExtendedFont(out, font, text, sizeCode, flags);
        return;
    }
    if (text.empty())
        return;
    openFont(out, font, sizeCode, flags);
    str::append(out, text);
    out += QLatin1String("</font>");
}

void mywiki::appendFont(QString& out, uc::EcFont font, Buf1d<const std::string_view> params,
                        int sizeCode, Flags<Affg> flags)
{
    // params[0] is the template's name. A missing text becomes empty and writes nothing.
    const std::string_view text = (params.size() > 1) ? params[1] : std::string_view{};
    appendFont(out, uc::fontOf(font), text, sizeCode, flags);
}

void mywiki::appendSmTable(QString& out, Buf1d<const std::string_view> params, const Context& ctx)
{
    out += QLatin1String("<table cellspacing=0 cellpadding=0><tr valign='middle'><td>"
                         "&nbsp;&nbsp;&nbsp;");
    // The fallback covers a null font despite the field's rule, using the first describable
    // record.
    const auto& font = ctx.font ? *ctx.font : DescFont::getDescFont(uc::fontInfo[0]);
    for (size_t i = 1; i < params.size(); ++i) {
        std::string_view param = params[i];
        // "**" opens a new cell before its sample, and "*" puts the sample in the current cell.
        // Any other parameter is rendered as inline markup after uc::banBreaking, padded by
        // no-break spaces except before the first parameter and after the last.
        if (param.starts_with("**")) {
            out += QLatin1String("<td>");
            appendFont(out, font, param.substr(2), -1, Affg::FULL_SIZE);
        } else if (param.starts_with('*')) {
            appendFont(out, font, param.substr(1), -1, Affg::FULL_SIZE);
        } else {
            if (i != 1)
                out += QLatin1String("&nbsp;");
            std::u8string text(param.begin(), param.end());
            uc::banBreaking(text);
            append(out, text, ctx, wiki::Mode::INLINE);
            if (i + 1 != params.size())
                out += QLatin1String("&nbsp;");
        }
    }
    out += QLatin1String("</table>");
}

const uc::Font& mywiki::DescFont::getDescFont(const uc::Font& font)
{
    const uc::Font* p = &font;
    const uc::Font* const last = uc::fontInfo + uc::N_FONTS - 1;
    // Records marked DESC_SKIP are passed over, but the walk stops at the table's last entry even
    // when that one is marked too.
    while (p->flags.have(uc::Ffg::DESC_SKIP) && p != last)
        ++p;
    return *p;
}
