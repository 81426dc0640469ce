// The pages of general categories, bidirectional and line-break classes, terms and legacy
// computers.

#include "wiki/MyPages.h"

#include <bitset>
#include <cstdio>

#include "core/u_Strings.h"
#include "loc/LocDic.h"
#include "loc/LocList.h"
#include "uc/UcFonts.h"

namespace {

using loc::text;

// A dictionary key of a format and one id: "Brk.%.*s.Name".
struct Key
{
    // Fixed 40-byte buffer: snprintf cuts longer keys and still ends them with a terminator, so a
    // key longer than 39 bytes turns into a different, shorter key. The format must take exactly
    // one precision int and one char pointer, as "%.*s" does.
    char buf[40];
    Key(const char* format, std::string_view id)
    {
        // Passing the size as precision lets an id that is not null-terminated be printed, since
        // only id.size() bytes are read.
        std::snprintf(buf, sizeof(buf), format, int(id.size()), id.data());
    }
    // The view points into buf and ends at its terminator, so it lives only as long as this Key;
    // in calls such as text(Key(...)) the temporary lasts until the full expression ends.
    operator std::string_view() const { return buf; }
};

constexpr char32_t SEARCH_ICON = 0xE00A;

void appendSearch(QString& s, std::string_view target)
{
    mywiki::appendQuery(s, "srq", target, uc::efont::FUNKY, SEARCH_ICON);
}

// Looks the key up in the active dictionary and renders the result as a whole article;
// appendInline below does the same in inline mode.
void appendArticle(QString& s, std::string_view key)
{
    mywiki::appendNoFont(s, text(key), wiki::Mode::ARTICLE);
}

void appendInline(QString& s, std::string_view key)
{
    mywiki::appendNoFont(s, text(key), wiki::Mode::INLINE);
}

} // namespace

// Writes one no-wrap paragraph: the bold name placed into the "Prop.Head.NChars2" string together
// with the count, then a query link built from scheme, target, font and icon.
void mywiki::appendNCharsHead(QString& s, std::u8string_view name, unsigned nChars,
                              std::string_view scheme, std::string_view target, uc::EcFont font,
                              char32_t icon)
{
    s += "<p><nobr>";
    std::u8string bold = u8"<b>";
    bold += name;
    bold += u8"</b>";
    // The count goes to the dictionary string twice: as this formatted text and as the raw number
    // nChars.
    const std::u8string count = formatNum(nChars, Subf::DENSE, NumPlace::HTML);
    s += loc::dic.get("Prop.Head.NChars2")
             .argQ(std::u8string_view(bold), loc::PreformN<char8_t, unsigned>{count, nChars});
    appendQuery(s, scheme, target, font, icon);
    s += "</nobr></p>";
}

///// Category and bidirectional class /////////////////////////////////////////////////////////

QString mywiki::buildHtml(const uc::Category& category)
{
    QString s;
    appendStylesheet(s);
    // The search target is "c=" plus the category id; for example, an id "Lu" gives "c=Lu".
    appendNCharsHead(s, category.loc.name, static_cast<unsigned>(category.nChars), "srq",
                     str::cat("c=", category.id), uc::efont::FUNKY, SEARCH_ICON);
    appendNoFont(s, category.loc.text, wiki::Mode::ARTICLE);
    return s;
}

QString mywiki::buildHtml(const uc::BidiClass& bidi)
{
    QString s;
    appendStylesheet(s);
    // Bidi classes search with the "b=" prefix. A paragraph holding the technical text under its
    // own bullet comes before the localized article.
    appendNCharsHead(s, bidi.loc.name, static_cast<unsigned>(bidi.nChars), "srq",
                     str::cat("b=", bidi.id), uc::efont::FUNKY, SEARCH_ICON);
    s += "<p>";
    appendSomeBullet(s, BULLET_PREFIX, "Prop.Bullet.InTech");
    str::append(s, bidi.techText);
    s += "</p>";
    appendNoFont(s, bidi.loc.text, wiki::Mode::ARTICLE);
    return s;
}

///// Line-break class /////////////////////////////////////////////////////////////////////////

namespace {

// Numeric values matter: BreakInfo::descKind is cast straight to this enum in buildHtml, so the
// stored numbers must match these.
enum class BreakKind : uint8_t
{
    HARD = 0,
    NONE = 1,
    BRAHMIC = 2,
    SOFT = 3
};

// Scripts whose characters have the class, with emoji and fullwidth Latin told apart.
std::bitset<uc::N_SCRIPTS> scriptsOf(uc::BreakClass brk)
{
    // These two code points are skipped even when their class matches, so on their own they never
    // add a script to the list.
    constexpr char32_t PROLONGED_KANA = 0x30FC, HALFWIDTH_PROLONGED_KANA = 0xFF70;
    constexpr char32_t FULLWIDTH_FORMS = 0xFF00;
    std::bitset<uc::N_SCRIPTS> r;
    // Scans the whole code point table on every call, so each page build costs time in proportion
    // to N_CPS.
    for (size_t i = 0; i < uc::N_CPS; ++i) {
        const auto& cp = uc::cpInfo[i];
        if (cp.breakClass != brk)
            continue;
        auto script = cp.ecScript;
        switch (script) {
        case uc::EcScript::Zyyy: {
            const char32_t c = cp.code;
            if (c == PROLONGED_KANA || c == HALFWIDTH_PROLONGED_KANA)
                continue;
            // Common-script characters with the VS15 emoji flag, or drawn as SVG emoji, are
            // counted under the pseudo-script ZEMO.
            if (cp.flags.have(uc::Cfg::VS15_EMOJI) ||
                cp.drawField() == static_cast<unsigned>(uc::Cfg::DRAW_SVG_EMOJI))
                script = uc::EcScript::ZEMO;
            break;
        }
        case uc::EcScript::Latn:
            // Latin letters from the block that starts at FULLWIDTH_FORMS are counted under ZCJL,
            // not Latn.
            if (auto block = uc::blockOf(cp.code); block && block->startingCp == FULLWIDTH_FORMS)
                script = uc::EcScript::ZCJL;
            break;
        default:
            break;
        }
        r.set(static_cast<size_t>(script));
    }
    // ZCJL also links to Latn's page, so it is dropped when ordinary Latin is already present.
    // Example: a class holding 'A' and a fullwidth A keeps only the Latn bit.
    if (r.test(static_cast<size_t>(uc::EcScript::Latn)))
        r.reset(static_cast<size_t>(uc::EcScript::ZCJL));
    return r;
}

void appendScripts(QString& s, uc::BreakClass brk)
{
    const auto scripts = scriptsOf(brk);
    // With no scripts, no paragraph is written at all.
    if (scripts.none())
        return;
    s += "<p>";
    str::append(s, text("Brk.Scr"));
    str::append(s, loc::active::punctuation.keyValueColon);
    str::QSep sp(s, QString::fromStdString(loc::active::punctuation.uniformComma));
    for (size_t i = 0; i < scripts.size(); ++i) {
        if (!scripts.test(i))
            continue;
        const auto& script = uc::scriptInfo[i];
        // The default link is "ps:" plus the script id. ZEMO becomes "pt:emoji", and ZCJL points
        // to "ps:Latn" while keeping its own localized name as the link text.
        std::string_view scheme = "ps:", id = script.id;
        switch (static_cast<uc::EcScript>(i)) {
        case uc::EcScript::ZEMO:
            scheme = "pt:";
            id = "emoji";
            break;
        case uc::EcScript::ZCJL:
            id = "Latn";
            break;
        default:
            break;
        }
        sp.sep();
        // 48 bytes hold the markup plus scheme and id; a longer result would be cut by snprintf.
        char open[48];
        std::snprintf(open, sizeof(open), "<a href='%.*s%.*s' class='popup'>", int(scheme.size()),
                      scheme.data(), int(id.size()), id.data());
        s += open;
        str::append(s, script.loc.name);
        s += "</a>";
    }
}

} // namespace

QString mywiki::buildHtml(const uc::BreakInfo& brk)
{
    QString s;
    appendStylesheet(s);
    // The class index comes from pointer difference, so brk must be an element of the
    // uc::breakInfo array itself and not a copy.
    const auto ecBreak = static_cast<uc::BreakClass>(&brk - uc::breakInfo);
    // The name comes from "Brk.<id>.Name" and the search target is "l=" plus the id.
    appendNCharsHead(s, text(Key("Brk.%.*s.Name", brk.id)), static_cast<unsigned>(brk.nChars),
                     "srq", str::cat("l=", brk.id), uc::efont::FUNKY, SEARCH_ICON);

    const auto kind = static_cast<BreakKind>(brk.descKind);
    // Brahmic classes get an extra leading paragraph, and further down they also get the same
    // soft-break paragraph as SOFT.
    if (kind == BreakKind::BRAHMIC) {
        s += "<p>";
        appendArticle(s, "Brk.Brah");
    }
    s += "<p>";
    // A non-empty aliasId makes this class reuse another class's text; for example, aliasId "XX"
    // reads "Brk.XX.Text".
    appendArticle(s, Key("Brk.%.*s.Text", brk.aliasId.empty() ? brk.id : brk.aliasId));
    // The script list is built only for classes marked complex, because scriptsOf scans every code
    // point.
    if (brk.isComplex)
        appendScripts(s, ecBreak);
    switch (kind) {
    case BreakKind::HARD:
        s += "<p>";
        appendArticle(s, "Brk.Hard");
        break;
    case BreakKind::BRAHMIC:
    case BreakKind::SOFT:
        s += "<p>";
        appendArticle(s, "Brk.Soft");
        break;
    case BreakKind::NONE:
        break;
    }
    s += "<p>";
    appendArticle(s, "Brk.See");
    return s;
}

///// Term /////////////////////////////////////////////////////////////////////////////////////

bool mywiki::isEngTermShown(const uc::Term& term)
{
    // The active setting decides first: NONE never shows the English name, SOME hides it for terms
    // flagged NO_ENG_NAME_IN_SOME, and ALL lets every term through. The name must then be
    // non-empty and differ from the localized name, so that "X / X" never appears.
    switch (loc::active::engTerms) {
    case loc::EngTerms::NONE:
        return false;
    case loc::EngTerms::SOME:
        if (term.flags & uc::Term::NO_ENG_NAME_IN_SOME)
            return false;
        break;
    case loc::EngTerms::ALL:
        break;
    }
    return !term.engName.empty() && term.engName != term.loc.name;
}

QString mywiki::buildHtml(const uc::Term& term)
{
    QString s;
    appendStylesheet(s);
    s += "<p><b>";
    str::append(s, term.loc.name);
    s += "</b>";
    if (isEngTermShown(term)) {
        // A no-break space keeps the slash on the localized name's line.
        s += u"\u00A0/ ";
        str::append(s, term.engName);
    }

    // The first search field that is set
    const auto& q = term.query;
    // Only the first set field gives a link, in this order: category, upper category, fgs,
    // numbersOnly. A term with none of them gets no search link.
    if (q.ecCategory != uc::EcCategory::NN) {
        appendSearch(s, str::cat("c=", uc::categoryInfo[static_cast<int>(q.ecCategory)].id));
    } else if (q.ecUpCategory != uc::EcUpCategory::NN) {
        // Indexed by the ecUpCategory value, so the enum order must match this string; for
        // example, value 2 gives 'L' and the target "u=L". The array has no terminator, so its
        // length comes from std::size, which is 3.
        constexpr std::string_view LETTERS = "CFLMNPSZ";
        const char target[] = {'u', '=', LETTERS[static_cast<size_t>(q.ecUpCategory)]};
        appendSearch(s, std::string_view(target, std::size(target)));
    } else if (q.fgs) {
        char target[16];
        // The numeric value of fgs is printed in decimal; for example, 5 gives "f=5".
        std::snprintf(target, sizeof(target), "f=%u", unsigned(q.fgs.numeric()));
        appendSearch(s, target);
    } else if (q.numbersOnly) {
        appendSearch(s, "N=1");
    }

    // Unlike the other pages, the term text is rendered with the description font of the term's
    // own font row, not with appendNoFont.
    Context ctx;
    ctx.font = &DescFont::getDescFont(uc::fontOf(term.ecFont));
    append(s, term.loc.text, ctx, wiki::Mode::ARTICLE);
    return s;
}

///// Legacy computer //////////////////////////////////////////////////////////////////////////

namespace {

// A note of the computer ("YearNote", "MemNote", "SalesNote") when its flag is set.
void appendNote(QString& s, const uc::old::Info& comp, uc::old::Ocfg flag, const char* suffix)
{
    // When the flag is clear, nothing is written, not even the leading space.
    if (!comp.flags.have(flag))
        return;
    const bool italic = loc::active::design.allowItalic;
    s += ' ';
    if (italic)
        s += "<i>";
    // The key is "OldComp.<key>.<suffix>", built in 40 bytes; a longer key is cut by snprintf.
    char key[40];
    std::snprintf(key, sizeof(key), "OldComp.%.*s.%s", int(comp.key.size()), comp.key.data(),
                  suffix);
    appendInline(s, key);
    if (italic)
        s += "</i>";
}

// Inserts the dictionary text as plain text, without wiki parsing, unlike appendInline.
void appendWord(QString& s, const char* format, std::string_view word)
{
    str::append(s, text(Key(format, word)));
}

} // namespace

QString mywiki::buildHtml(const uc::old::Info& comp)
{
    using uc::old::Ocfg;
    QString s;
    appendStylesheet(s);
    s += "<p><b>";
    str::append(s, comp.locLongName());
    s += "</b>";

    s += "<p>";
    // Bullet rows are separated by "<br>". The lambda emits the separator and then the property
    // label.
    str::QSep sp(s, "<br>");
    auto bullet = [&](std::string_view key) {
        sp.sep();
        appendBullet(s, key);
    };

    // A zero year omits the row. The memory, colour, graphics and sales rows below are skipped the
    // same way on zero.
    if (comp.year != 0) {
        bullet("OldComp.PropName.Year");
        str::append(s, uint32_t{comp.year});
        appendNote(s, comp, Ocfg::YEAR_NOTE, "YearNote");
    }
    bullet("OldComp.PropName.Country");
    // Country and type rows are written for every computer; their values index the info tables by
    // ecCountry and ecType.
    appendWord(s, "OldComp.Prop.Country.%.*s", uc::old::countryInfo[comp.ecCountry]);
    bullet("OldComp.PropName.Type");
    appendInline(s, Key("OldComp.Prop.Type.%.*s", uc::old::typeInfo[comp.ecType]));
    // The CPU line uses no bullet label: the whole line is the "OldComp.PropName.Cpu" string
    // filled with the bit count.
    if (comp.cpuBits != 0) {
        sp.sep();
        appendNoFont(s, loc::dic.get("OldComp.PropName.Cpu").arg(unsigned(comp.cpuBits)),
                     wiki::Mode::INLINE);
    }
    if (comp.mem != 0) {
        bullet("OldComp.PropName.Memory");
        // A non-zero mem2 selects the two-number memory string; otherwise the one-number string is
        // used.
        if (comp.mem2 != 0)
            str::append(
                s, loc::dic.get("OldComp.Prop.Mem.2").arg(unsigned(comp.mem), unsigned(comp.mem2)));
        else
            str::append(s, loc::dic.get("OldComp.Prop.Mem.1").arg(unsigned(comp.mem)));
        appendNote(s, comp, Ocfg::MEM_NOTE, "MemNote");
    }
    if (comp.ecColor != 0) {
        bullet("OldComp.PropName.Color");
        appendWord(s, "OldComp.Prop.Color.%.*s", uc::old::colorInfo[comp.ecColor]);
    }
    if (comp.ecGraphics != 0) {
        bullet("OldComp.PropName.Graphics");
        appendWord(s, "OldComp.Prop.Graphics.%.*s", uc::old::graphicsInfo[comp.ecGraphics]);
    }

    bullet("OldComp.PropName.Chars");
    {
        // Kept in its own scope so that csp exists only for the character-type list.
        str::QSep csp(s, QString::fromStdString(loc::active::punctuation.uniformComma));
        for (size_t bit = 0; bit < std::size(uc::old::charTypeInfo); ++bit) {
            // Bit i of charTypes selects charTypeInfo[i]; for example, 0b101 lists entries 0 and
            // 2. Bits at or above the table size are ignored.
            if (comp.charTypes & (1u << bit)) {
                csp.sep();
                appendWord(s, "OldComp.Prop.Chars.%.*s", uc::old::charTypeInfo[bit]);
            }
        }
    }
    // The search link "C=<key>" goes on the same row, after the character types.
    appendSearch(s, str::cat("C=", comp.key));

    // The computer had characters that are not encoded
    if (comp.flags.have(Ocfg::MORE_NOTE)) {
        bullet("OldComp.PropName.Unenc");
        appendInline(s, Key("OldComp.%.*s.Unenc", comp.key));
    }
    if (comp.ecSales != 0) {
        bullet("OldComp.PropName.Sales");
        appendWord(s, "OldComp.Prop.Sales.%.*s", uc::old::salesInfo[comp.ecSales]);
        appendNote(s, comp, Ocfg::SALES_NOTE, "SalesNote");
    }
    bullet("OldComp.PropName.Supp");
    // The supporting version row indexes versionInfo by ecVersion.
    appendVersionValue(s, uc::versionInfo[static_cast<int>(comp.ecVersion)]);

    appendArticle(s, Key("OldComp.%.*s.Text", comp.key));
    s += "<p>";
    appendArticle(s, "OldComp.See");
    return s;
}
