/*
 * Renders the wiki markup of descriptions into HTML: wiki::run drives an Eng object through its
 * callbacks, and Eng appends text, links, templates, breaks and speaker counts to one QString.
 * While doing so it keeps bold and italic tags nested, including across link text. A Context
 * supplies the font, the speaker record, the localisation prefix and the link targets to write
 * without an anchor. Each entry point builds its own engine. Each one reports whether a speaker
 * count drew on the context's language, so callers can avoid writing that count twice. The numbers
 * of speakers are scaled with chooseImprecise and wrapped with applyMoreLessIf, and
 * translateDatabase refreshes the localised database and the dating words after a language is
 * chosen.
 */
#include "wiki/MyWiki.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "core/u_Qstrings.h"
#include "core/u_Strings.h"
#include "loc/LocDic.h"
#include "loc/LocList.h"
#include "uc/UcFonts.h"
#include "uc/UcOldInput.h"
#include "uc/UcTables.h"
#include "uc/uc.h"
#include "wiki/WikiLink.h"

namespace {

constexpr std::u8string_view BULLET = u8"•\u00A0";
constexpr std::u8string_view INDENT_STEP = u8"\u00A0\u00A0\u00A0";

// GOTO and INTERNET links share the inet class.
std::string_view anchorClass(mywiki::LinkClass c)
{
    switch (c) {
    case mywiki::LinkClass::POPUP:
        return "class=popup";
    case mywiki::LinkClass::COPY:
        return "class=copy";
    case mywiki::LinkClass::GOTO:
    case mywiki::LinkClass::INTERNET:
        break;
    }
    return "class=inet";
}

// A language record with what it needs besides the speaker data.
struct LangRef
{
    // Null speakers means the language was not found; prefix begins the key of the language note.
    const uc::LangSpeakers* speakers = nullptr;
    std::span<const std::string_view> places{};
    std::string prefix;
};

// Places of a speaker record, where the record carries them.
template <class L> std::span<const std::string_view> placesOf(const L& lang)
{
    // A record that has both nPlaces and places gets a span clipped to the array size, e.g.
    // nPlaces 5 with an array of 3 gives 3; any other record has no places.
    if constexpr (requires {
                      lang.nPlaces;
                      lang.places;
                  })
        return {lang.places, std::min<size_t>(lang.nPlaces, std::size(lang.places))};
    else
        return {};
}

class Eng final : public wiki::Engine
{
public:
    QString& s;
    // The context is stored as a copy, so it outlives the caller's object.
    const mywiki::Context context;
    // Set when any speaker count took the context's language, that is, one given without a
    // language.
    bool usedContextLang = false;

    Eng(QString& out, const mywiki::Context& ctx) : s(out), context(ctx) {}

    std::string_view defaultLinkTextSv(std::string_view target) override;
    void toggleWeight(Flags<wiki::Weight> flags) override { str::append(s, fWeight.toggle(flags)); }
    void appendPlain(std::string_view text) override { str::append(s, text); }
    void appendLink(const SafeVector<std::string_view>& params, bool hasRemainder,
                    bool isExplicitText) override;
    void appendTemplate(Buf1d<const std::string_view> params, bool hasRemainder) override;
    void appendBreak(wiki::Strength strength, wiki::Feature feature, unsigned indent) override;
    void finish() override;

    void appendNSpeakers(const mywiki::TextLang& tl, Flags<mywiki::Nspkf> flags);
    void appendNSpeakers(Buf1d<const std::string_view> params, Flags<mywiki::Nspkf> flags);

private:
    // Hold the texts that defaultLinkTextSv returns; a returned view stays valid until the next
    // call that fills the same buffer.
    std::string fCompNameBuf;
    std::string fCpTextBuf;
    wiki::HtWeight fWeight;
    // True while link text runs inside weights that the enclosing text opened.
    bool fInLinkText = false;
    // Set by a line break that opened a div, which the next break closes.
    bool fDivOpen = false;

    bool isNoAnchor(std::string_view target) const;
    LangRef findLang(std::string_view lang);
};

std::string_view Eng::defaultLinkTextSv(std::string_view target)
{
    // Targets of two characters or fewer have no default text. For the others, "pc:x" gives x,
    // "pu:00E9" gives "U+00E9", and "po:" gives the found component's name.
    if (target.size() <= 2)
        return {};
    if (target.starts_with("pc:"))
        return target.substr(3);
    if (target.starts_with("pu:")) {
        fCpTextBuf = "U+";
        fCpTextBuf += target.substr(3);
        return fCpTextBuf;
    }
    if (target.starts_with("po:")) {
        if (auto comp = uc::old::findComp(target.substr(3))) {
            fCompNameBuf = str::asSv(comp->locName());
            return fCompNameBuf;
        }
    }
    return {};
}

bool Eng::isNoAnchor(std::string_view target) const
{
    return std::any_of(context.noAnchorLinks.begin(), context.noAnchorLinks.end(),
                       [target](const std::string& x) { return x == target; });
}

void Eng::appendLink(const SafeVector<std::string_view>& params, bool hasRemainder,
                     bool isExplicitText)
{
    const std::string_view target = params[0];
    const std::string_view text = params[1];
    bool hasAnchor = true;
    // A target that does not parse still gets an anchor, with class=missing.
    std::string_view clazz = "class=missing";
    if (auto link = mywiki::parseLink(target)) {
        // Parsed targets listed in noAnchorLinks lose their anchor and keep only their text.
        hasAnchor = !isNoAnchor(target);
        clazz = anchorClass(link->clazz());
    }
    auto openAnchor = [&] {
        if (hasAnchor) {
            str::append(s, "<a ");
            str::append(s, clazz);
            str::append(s, " href='");
            str::append(s, target);
            str::append(s, "'>");
        }
    };
    auto closeAnchor = [&] {
        if (hasAnchor)
            str::append(s, "</a>");
    };

    // Implicit link text is written as it stands, without a wiki run.
    if (!isExplicitText) {
        openAnchor();
        str::append(s, text);
        closeAnchor();
        return;
    }

    // The link text continues the open weights. When it toggles one of them, the tags are
    // closed around the anchor and reopened inside, so that the HTML stays nested.
    const bool wasInLinkText = fInLinkText;
    // E.g. with bold open and link text that toggles bold, bold is closed before the anchor and
    // reopened inside it. If the text touches no open weight, fInLinkText is set and the weights
    // simply continue.
    if (!fInLinkText) {
        const auto w = wiki::probeWeights(text.data(), text.data() + text.size());
        if (w.have(fWeight.flags()))
            str::append(s, fWeight.finishingTag());
        else
            fInLinkText = true;
    }
    openAnchor();
    if (!fInLinkText)
        str::append(s, fWeight.restartingTag());
    wiki::run(*this, text, wiki::Mode::INLINE);
    closeAnchor();
    // After the anchor the weights are reopened only when more text follows; otherwise the weight
    // state is cleared.
    if (!fInLinkText) {
        if (hasRemainder)
            str::append(s, fWeight.restartingTag());
        else
            fWeight.clear();
    }
    // Restored so that a link nested inside link text does not leave the flag set.
    fInLinkText = wasInLinkText;
}

void Eng::appendBreak(wiki::Strength strength, wiki::Feature feature, unsigned indent)
{
    if (fDivOpen) {
        str::append(s, "</div>");
        fDivOpen = false;
    }
    // Each level of indent adds three non-breaking spaces.
    auto appendIndent = [this](unsigned n) {
        for (unsigned i = 0; i < n; ++i)
            str::append(s, INDENT_STEP);
    };
    // A line break with a bullet writes "<br>" and the bullet; one with an indent or none opens a
    // div. A paragraph break writes "<p>" and then the indent or the bullet.
    if (strength == wiki::Strength::BREAK) {
        switch (feature) {
        case wiki::Feature::BULLET:
            str::append(s, "<br>");
            str::append(s, BULLET);
            break;
        case wiki::Feature::INDENT:
            str::append(s, "<div>");
            fDivOpen = true;
            appendIndent(indent);
            break;
        case wiki::Feature::NONE:
            str::append(s, "<div>");
            fDivOpen = true;
            break;
        }
        return;
    }
    str::append(s, "<p>");
    switch (feature) {
    case wiki::Feature::INDENT:
        appendIndent(indent);
        break;
    case wiki::Feature::BULLET:
        str::append(s, BULLET);
        break;
    case wiki::Feature::NONE:
        break;
    }
}

void Eng::finish()
{
    // Open weights are closed at the end unless the run is inside link text, where appendLink
    // handles them.
    if (!fInLinkText)
        str::append(s, fWeight.finishingTag());
}

///// Templates ////////////////////////////////////////////////////////////////////////////////

using TemplateFn = void (*)(Eng& eng, Buf1d<const std::string_view> params);

struct BuiltIn
{
    std::string_view name;
    TemplateFn fn;
};

using P = Buf1d<const std::string_view>;

// Returns the first argument after the template name, or an empty view when there is none.
std::string_view param1(P params)
{
    return (params.size() > 1) ? params[1] : std::string_view{};
}

// Rows of the font table that templates name.
constexpr uc::EcFont NOTO_SERIF{8};
constexpr uc::EcFont BABELSTONE_HAN{72};
constexpr uc::EcFont TAMIL_SYSTEM{227};

// Sorted by name for bisection.
constexpr std::array<BuiltIn, 12> builtIns{{
    {"DuplCats",
     [](Eng& eng, P) {
         mywiki::appendFont(eng.s, uc::fontOf(uc::efont::FUNKY),
                            "<span style='font-size:40pt'>&#xE00F;</span>", 0, {});
     }},
    {"aencl",
     [](Eng& eng, P) { mywiki::appendFont(eng.s, uc::fontOf(uc::efont::FUNKY), "\uE012", 1, {}); }},
    {"fontface", [](Eng& eng, P) { eng.s += eng.context.font->familiesComma(); }},
    {"funky",
     [](Eng& eng, P params) { mywiki::appendFont(eng.s, uc::efont::FUNKY, params, 0, {}); }},
    {"noto", [](Eng& eng, P params) { mywiki::appendFont(eng.s, NOTO_SERIF, params, 0, {}); }},
    {"nspk",
     [](Eng& eng, P params) {
         eng.appendNSpeakers(params, mywiki::Nspkf::IN_PARENS | mywiki::Nspkf::LANG_NAMES);
     }},
    {"nspk1", [](Eng& eng, P params) { eng.appendNSpeakers(params, {}); }},
    {"sm", [](Eng& eng,
              P params) { mywiki::appendFont(eng.s, *eng.context.font, param1(params), -1, {}); }},
    {"smb", [](Eng& eng, P params) { mywiki::appendFont(eng.s, BABELSTONE_HAN, params, 3, {}); }},
    {"smfunky",
     [](Eng& eng, P params) { mywiki::appendFont(eng.s, uc::efont::FUNKY, params, -1, {}); }},
    {"smtable", [](Eng& eng, P params) { mywiki::appendSmTable(eng.s, params, eng.context); }},
    {"smtaml", [](Eng& eng, P params) { mywiki::appendFont(eng.s, TAMIL_SYSTEM, params, -1, {}); }},
}};
// Keeps the lower_bound in appendTemplate correct; new entries must keep byte order, which puts
// uppercase names such as "DuplCats" first.
static_assert(std::is_sorted(builtIns.begin(), builtIns.end(),
                             [](auto& a, auto& b) { return a.name < b.name; }));

// The lookup goes to the current language's templates first, then built-ins, then stock templates,
// and finally the name itself through wiki::appendHtml.
void Eng::appendTemplate(Buf1d<const std::string_view> params, bool)
{
    const std::string_view name = params[0];
    // A language's own templates win; their texts are inserted as they stand.
    if (loc::currLang) {
        const auto& map = loc::currLang->wikiTemplates;
        if (auto it = map.find(name); it != map.end()) {
            str::append(s, it->second);
            return;
        }
    }
    auto it = std::lower_bound(builtIns.begin(), builtIns.end(), name,
                               [](const BuiltIn& b, std::string_view x) { return b.name < x; });
    if (it != builtIns.end() && it->name == name) {
        // A built-in that writes nothing falls through to the stock templates.
        const auto sizeBefore = s.size();
        it->fn(*this, params);
        if (s.size() != sizeBefore)
            return;
    }
    if (mywiki::appendStockTemplate(s, params, context))
        return;
    wiki::appendHtml(s, name);
}

///// Speaker counts ///////////////////////////////////////////////////////////////////////////

LangRef Eng::findLang(std::string_view lang)
{
    LangRef r;
    // An empty language takes the context's speaker record and prefix, and marks the context's
    // language as used.
    if (lang.empty()) {
        usedContextLang = true;
        r.speakers = context.lang;
        if (r.speakers)
            r.places = placesOf(*r.speakers);
        r.prefix = context.locPrefix;
        return r;
    }
    // A four-character name starting with a capital is taken as a script id; it counts only when
    // that script has speaker data, and its prefix is "Script.<id>.".
    if (lang.size() == 4 && lat::isUpper(lang[0])) {
        auto script = uc::findScript(lang);
        if (script && script->langs.exponent != uc::LangSpeakers::NO_DATA) {
            r.speakers = &script->langs;
            r.places = placesOf(script->langs);
            r.prefix = str::cat("Script.", script->id, ".");
        }
        return r;
    }
    if (auto side = uc::findSideLang(lang)) {
        r.speakers = &side->speakers;
        r.places = placesOf(side->speakers);
        // A side language without places of its own falls back to its first locations, at most 3.
        if (r.places.empty())
            r.places = {side->locations, std::min<size_t>(side->nLocations, 3)};
    }
    return r;
}

void Eng::appendNSpeakers(Buf1d<const std::string_view> params, Flags<mywiki::Nspkf> flags)
{
    mywiki::TextLang tl;
    if (params.size() > 1)
        tl.lang = params[1];
    if (params.size() > 2)
        tl.text = params[2];
    appendNSpeakers(tl, flags);
}

void Eng::appendNSpeakers(const mywiki::TextLang& tl, Flags<mywiki::Nspkf> flags)
{
    const auto& punct = loc::active::punctuation;
    const bool inParens = flags.have(mywiki::Nspkf::IN_PARENS);
    // Italics are used only inside parentheses, and only where the active design allows them.
    const bool italic = inParens && loc::active::design.allowItalic;
    if (italic)
        str::append(s, "<i>");
    if (inParens)
        str::append(s, punct.leftParen);

    const LangRef lang = findLang(tl.lang);
    if (!lang.speakers) {
        // A language that cannot be found is marked visibly in the text.
        str::append(s, "[NO LANGUAGE!!!]");
    } else {
        const uc::LangSpeakers& L = *lang.speakers;
        bool wroteSomething = false;
        if (!tl.text.empty()) {
            // The explicit text is rendered as wiki; if it used the context's language itself,
            // that use counts here too.
            usedContextLang |= mywiki::append(s, str::asU8sv(tl.text), context, wiki::Mode::INLINE);
            wroteSomething = true;
        }
        if (L.flags.have(uc::Langfg::NOTE)) {
            if (wroteSomething)
                str::append(s, punct.uniformComma);
            // The note is read from the key prefix + "LangNote" and is separated from earlier text
            // by a comma.
            if (lang.prefix.empty())
                str::append(s, "[NO L10N PREFIX]");
            else
                str::append(s, loc::dic.get(lang.prefix + "LangNote").text);
            wroteSomething = true;
        }
        if (L.exponent != uc::LangSpeakers::NO_DATA) {
            // Places are named only with LANG_NAMES and a non-empty list; records marked
            // BURMESE_PLACES need a current language that still uses Burmese. Each place is
            // followed by a comma before the number.
            const bool namePlaces = flags.have(mywiki::Nspkf::LANG_NAMES) && !lang.places.empty() &&
                                    (!L.flags.have(uc::Langfg::BURMESE_PLACES) ||
                                     (loc::currLang && loc::currLang->stillUsesBurmese));
            if (namePlaces) {
                if (wroteSomething)
                    str::append(s, punct.semicolon);
                for (auto place : lang.places) {
                    str::append(s, loc::dic.get(str::cat("Prop.LangLoc.", place)).text);
                    str::append(s, punct.uniformComma);
                }
            } else if (wroteSomething) {
                str::append(s, punct.uniformComma);
            }

            const auto& f = mywiki::chooseImprecise(L);
            // The lower number drops its unit when a range follows. The upper one, at the same
            // scale, is joined by the range sign.
            std::string t = mywiki::formatNumOnly(L.mantissa, L.exponent, f, L.mantissa2 == 0);
            if (L.mantissa2 != 0) {
                t += punct.range;
                t += mywiki::formatNumOnly(L.mantissa2, L.exponent, f, false);
            }
            // Wrapping as more or less happens before the unit pattern at the RAW phase, or after
            // it at the UNIT phase, as the active format says.
            mywiki::applyMoreLessIf(t, loc::MoreLessPhase::RAW, L.flags);
            t = loc::Fmt<char>(f.text).s(t).giveStr();
            mywiki::applyMoreLessIf(t, loc::MoreLessPhase::UNIT, L.flags);
            if (L.year != 0) {
                std::string y = std::to_string(L.year);
                if (L.year2 != 0) {
                    y += punct.yearRange;
                    y += std::to_string(L.year2);
                }
                // The phrase that joins number and year is chosen by ecPhrase, clamped to index 5.
                const auto key = uc::langstrInfo[std::min<size_t>(L.ecPhrase, 5)];
                loc::FmtL<char8_t> phrase(loc::dic.get(key).text);
                phrase.ss(str::asU8sv(t));
                phrase.ss(str::asU8sv(y));
                t = str::asSv(phrase.giveStr());
            }
            // The whole phrase is escaped only once, at the end.
            s += str::toQ(t).toHtmlEscaped();
        }
    }

    if (inParens)
        str::append(s, punct.rightParen);
    if (italic)
        str::append(s, "</i>");
}

} // namespace

///// Entry points /////////////////////////////////////////////////////////////////////////////

// The first row of the font table, which descriptions do not skip: the address is a constant,
// so the context is ready before any other static object can build a page.
const mywiki::Context mywiki::DEFAULT_CONTEXT{&uc::fontInfo[0]};

template <>
void mywiki::appendWiki<uc::Block>(QString& out, const uc::Block& block, std::u8string_view text,
                                   wiki::Mode mode, std::span<const std::string> noAnchorLinks)
{
    // Number Forms hold fractions that only this font lays out well.
    constexpr char32_t NUMBER_FORMS = 0x2150;
    // Number Forms gets this font row; any other block with the NORMAL font takes its script's
    // font.
    constexpr uc::EcFont NUMBER_FIXUP{189};
    uc::EcFont ecFont = block.ecFont;
    if (block.startingCp == NUMBER_FORMS)
        ecFont = NUMBER_FIXUP;
    else if (ecFont == uc::EcFont::NORMAL)
        ecFont = uc::scriptInfo[static_cast<int>(block.ecScript)].ecFont;
    Context ctx;
    ctx.font = &DescFont::getDescFont(uc::fontOf(ecFont));
    ctx.noAnchorLinks = noAnchorLinks;
    append(out, text, ctx, mode);
}

const mywiki::TextLang mywiki::TextLang::DFLT{};

bool mywiki::append(QString& out, std::u8string_view text, const Context& ctx, wiki::Mode mode)
{
    // Each call has its own engine, so link and weight state never leak between texts.
    Eng eng(out, ctx);
    wiki::run(eng, str::asSv(text), mode);
    return eng.usedContextLang;
}

void mywiki::appendNoFont(QString& out, std::u8string_view text, wiki::Mode mode)
{
    append(out, text, DEFAULT_CONTEXT, mode);
}

bool mywiki::appendNSpeakers(QString& out, const Context& ctx, const TextLang& tl,
                             Flags<Nspkf> flags)
{
    Eng eng(out, ctx);
    eng.appendNSpeakers(tl, flags);
    return eng.usedContextLang;
}

const loc::ImpreciseInfo& mywiki::chooseImprecise(const uc::LangSpeakers& lang)
{
    static const loc::ImpreciseInfo plain{};
    const auto& list = loc::active::numfmt.imprecise;
    if (list.empty())
        return plain;
    const int exponent = lang.exponent;
    // Magnitude is the exponent plus the mantissa's digits minus one; e.g. mantissa 15 and
    // exponent 6 give 2 digits and magnitude 7.
    int nDigits = 1;
    for (unsigned m = lang.mantissa; m >= 10; m /= 10)
        ++nDigits;
    const int magnitude = exponent + nDigits - 1;
    // Entries are tried from the back, and any shift above the magnitude is skipped. The fraction
    // policy then decides; e.g. for 15 and exponent 6, NEVER rejects shift 7 (7 > 6) and accepts
    // shift 6. If none fits, the first entry is used.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const int shift = it->shift;
        if (shift > magnitude)
            continue;
        bool ok = false;
        switch (it->frac) {
        case loc::FracPolicy::NEVER:
            ok = (shift <= exponent);
            break;
        case loc::FracPolicy::AVOID:
            ok = (shift < magnitude);
            break;
        case loc::FracPolicy::ONEDIG:
            ok = (shift <= exponent + 1);
            break;
        case loc::FracPolicy::PREFER:
            ok = true;
            break;
        case loc::FracPolicy::EXCEPT1:
            // Works like NEVER but rejects a mantissa of exactly 1 at its own exponent; e.g.
            // mantissa 1, exponent 6 and shift 6 fail.
            ok = (shift <= exponent) && !(lang.mantissa == 1 && shift == exponent);
            break;
        }
        if (ok)
            return *it;
    }
    return list.front();
}

void mywiki::applyMoreLessIf(std::string& text, loc::MoreLessPhase phase, Flags<uc::Langfg> flags)
{
    const auto& ml = loc::active::numfmt.moreless;
    // Nothing changes unless the active format wraps at this phase; the MORE flag picks the more
    // pattern, and otherwise the less pattern is used.
    if (ml.phase != phase || !flags.have(uc::Langfg::MORE | uc::Langfg::LESS))
        return;
    const auto& pattern = flags.have(uc::Langfg::MORE) ? ml.more : ml.less;
    text = loc::Fmt<char>(pattern).s(text).giveStr();
}

///// Dating ///////////////////////////////////////////////////////////////////////////////////

uc::DatingLoc mywiki::myDatingLoc;

void mywiki::translateDatingLoc()
{
    auto get = [](std::string_view key) -> std::u8string_view { return loc::dic.get(key).text; };
    // Filled in a local and assigned at the end; centuries are keyed "Dating.Century.N" from 1 to
    // MAX_CENTURY, leaving index 0 untouched.
    uc::DatingLoc r;
    r.yBc = get("Dating.Name.YBc");
    r.yBefore = get("Dating.Name.YBefore");
    r.yBeforeBc = get("Dating.Name.YBeforeBc");
    r.yApprox = get("Dating.Name.YApprox");
    r.yApproxBc = get("Dating.Name.YApproxBc");
    r.decade = get("Dating.Name.Decade");
    for (int i = 1; i <= uc::DatingLoc::MAX_CENTURY; ++i) {
        char key[40];
        std::snprintf(key, sizeof(key), "Dating.Century.%d", i);
        r.centuries[i] = get(key);
    }
    r.century = get("Dating.Name.Century");
    r.centuryBc = get("Dating.Name.CenturyBc");
    r.firstCenturyMode = uc::DatingLoc::FIRST_CENTURY_NAME;
    r.unknown = get("Dating.Name.Unknown");
    r.firstInsc = get("Dating.StdComment.FirstInsc");
    r.modernForm = get("Dating.StdComment.ModernForm");
    r.maybeEarlier = get("Dating.StdComment.MaybeEarlier");
    myDatingLoc = r;
}

void mywiki::translateDatabase()
{
    auto lang = loc::currLang;
    // Without a current language there is nothing to translate.
    if (!lang)
        return;
    uc::finishTranslation(lang->alphaSort, lang->engTerms, lang->ellipsis.blocks, lang->alphaFixup);
    // The dating words are refreshed after the database, from the same dictionary.
    translateDatingLoc();
}
