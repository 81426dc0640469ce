// Built-in templates of descriptions: counts taken from the database, key caps, generated
// tables of legacy computers and line-break classes, fixed years, and the shared snippets.

#include "wiki/MyWiki.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

#include "core/u_Strings.h"
#include "loc/LocDic.h"
#include "uc/UcFonts.h"
#include "uc/UcOldInput.h"
#include "skin/Skin.h"
#include "wiki/MyPages.h"

namespace {

using Params = Buf1d<const std::string_view>;

std::string_view param1(Params params)
{
    return (params.size() > 1) ? params[1] : std::string_view{};
}

const uc::Version& latestVersion()
{
    // The last of the N_VERSIONS entries of versionInfo is taken, so every template that uses it
    // follows whichever version stands at the end of that table.
    return uc::versionInfo[uc::N_VERSIONS - 1];
}

void appendDense(QString& s, unsigned n)
{
    str::append(s, mywiki::formatNum(n, mywiki::Subf::DENSE, mywiki::NumPlace::HTML));
}

// The text goes through the wiki engine in inline mode, so markup inside a key cap, such as a
// template, is expanded rather than shown literally.
void appendRendered(QString& s, std::string_view text, const mywiki::Context& ctx)
{
    mywiki::append(s, str::asU8sv(text), ctx, wiki::Mode::INLINE);
}

///// Counts ///////////////////////////////////////////////////////////////////////////////////

void appendEgypCount(QString& s, uc::EgypReliability r)
{
    // The reliability's numeric value serves both as the index into egypByReliability and as the
    // number in the query target.
    const auto i = static_cast<unsigned>(r);
    str::append(s, mywiki::formatNum(static_cast<unsigned>(uc::egypByReliability[i]),
                                     mywiki::Subf::NORMAL, mywiki::NumPlace::HTML));
    // Eight bytes hold "E=", up to five digits and the terminator; snprintf truncates rather than
    // writing past the buffer.
    char target[8];
    std::snprintf(target, sizeof(target), "E=%u", i);
    mywiki::appendQuery(s, "srq", target, uc::efont::FUNKY, 0xE00A);
}

constexpr unsigned PLANE_SIZE = 65536;

// The share of a plane that its blocks cover; a plane shows 100 only when wholly covered.
void appendPlanePercent(QString& s, std::string_view p1)
{
    unsigned plane = 0;
    // from_chars reads decimal digits only and ignores what follows them, so "3x" gives plane 3,
    // while an empty string, a sign or a leading space fails.
    const auto [end, ec] = std::from_chars(p1.data(), p1.data() + p1.size(), plane);
    // Anything that isn't a number from 0 to 17 prints a visible marker instead of a percentage.
    if (ec != std::errc{} || plane > 17) {
        s += "PLANE%???";
        return;
    }
    // Plane 17 is not a plane of Unicode: nothing covers it.
    const unsigned n =
        (plane < std::size(uc::planeInfo)) ? static_cast<unsigned>(uc::planeInfo[plane].nCps) : 0;
    char buf[8];
    // A plane reaches 100 only when all 65536 code points are covered. Otherwise the share is
    // rounded to the nearest percent and capped at 99: n = 65535 gives (6553500 + 32768) / 65536 =
    // 100, which is clamped to 99. Since n < 65536 here, n * 100 cannot overflow.
    if (n >= PLANE_SIZE)
        std::snprintf(buf, sizeof(buf), "100");
    else
        std::snprintf(buf, sizeof(buf), "%u",
                      std::min((n * 100 + PLANE_SIZE / 2) / PLANE_SIZE, 99u));
    mywiki::appendPercent(s, buf);
}

///// Key caps /////////////////////////////////////////////////////////////////////////////////

void appendKeys(QString& s, Params params, const mywiki::Context& ctx, bool isBold)
{
    // Index 0 is the template name, so the keys start at 1 and are joined by '+'; {{k|Ctrl|C}}
    // gives two caps, Ctrl+C. A bare {{k}} appends nothing.
    for (size_t i = 1; i < params.size(); ++i) {
        if (i > 1)
            s += '+';
        str::append(s, mywiki::KEY_START);
        if (isBold)
            s += "<b>";
        appendRendered(s, params[i], ctx);
        if (isBold)
            s += "</b>";
        str::append(s, mywiki::KEY_END);
    }
}

///// Generated tables /////////////////////////////////////////////////////////////////////////

void appendCompAnchor(QString& s, const uc::old::Info& comp)
{
    // The 'po:' scheme plus the computer's key forms the popup target.
    s += "<a href='po:";
    str::append(s, comp.key);
    s += "' class='popup'>";
    str::append(s, comp.locName());
    s += "</a>";
}

// Legacy computers grouped by the version that encoded their characters.
void appendLegacyComps(QString& s)
{
    const auto all = uc::old::allInfo();
    for (int v = 0; v < uc::N_VERSIONS; ++v) {
        const auto ecVersion = static_cast<uc::EcVersion>(v);
        // Room for N_OLD_COMPS pointers; the group keeps the order in which allInfo lists the
        // computers.
        std::array<const uc::old::Info*, uc::old::N_OLD_COMPS> group;
        size_t n = 0;
        for (const auto& comp : all)
            if (comp.ecVersion == ecVersion)
                group[n++] = &comp;
        // A version that encoded no legacy computer gets no subheading at all.
        if (n == 0)
            continue;

        const auto& version = uc::versionInfo[v];
        std::u8string link = u8"<a href='pv:";
        link += version.link();
        link += u8"' class='popup'>";
        link += version.locName();
        link += u8"</a>";
        s += "<p>";
        // The dictionary's subhead takes the version link and the year of the version's date as
        // its two arguments.
        str::append(s, loc::dic.get("Term.legacy.Subhead").arg(link, unsigned(version.date.year)));

        // More than two computers go into two columns. nRows is n / 2 rounded up; with n = 5, rows
        // 0 to 2 hold computers 0 to 2 on the left and 3 to 4 on the right, and the third right
        // cell gets a no-break space.
        if (n > 2) {
            // The first half fills the left column top to bottom, the rest the right one.
            const size_t nRows = (n + 1) / 2;
            s += "<table>";
            for (size_t i = 0; i < nRows; ++i) {
                s += "<tr><td>";
                appendCompAnchor(s, *group[i]);
                s += "<td style='padding-left:50px;'>";
                if (i + nRows < n)
                    appendCompAnchor(s, *group[i + nRows]);
                else
                    s += "&nbsp;";
            }
        } else {
            // One or two computers share a single cell, separated by line breaks.
            s += "<table><tr><td>";
            for (size_t i = 0; i < n; ++i) {
                if (i > 0)
                    s += "<br>";
                appendCompAnchor(s, *group[i]);
            }
        }
        s += "</table>";
    }
}

// Every line-break class but the last row of the table, in two columns of 22.
void appendLineBreakTypes(QString& s)
{
    // Only the first 44 entries are listed. The assertion guarantees the table has at least one
    // more entry beyond them.
    constexpr size_t N_LISTED = 44, COLUMN = 22;
    static_assert(std::size(uc::breakInfo) > N_LISTED);
    s += "<table border=0><tr><td>";
    for (size_t i = 0; i < N_LISTED; ++i) {
        const auto& brk = uc::breakInfo[i];
        // Entry 22 starts the second column after a spacer cell; every other entry except the very
        // first is preceded by a line break.
        if (i == COLUMN)
            s += "<td>&nbsp;&nbsp;&nbsp;<td>";
        else if (i != 0)
            s += "<br>";
        s += "<a class='popup' href='pl:";
        str::append(s, brk.id);
        s += "'>";
        // The shown name comes from the dictionary key "Brk.<id>.Name" and passes through
        // uc::banBreaking in place before it is appended.
        std::u8string name = loc::dic.get(str::cat("Brk.", brk.id, ".Name")).text;
        uc::banBreaking(name);
        str::append(s, name);
        s += "</a>";
    }
    s += "</table>";
}

///// The table ////////////////////////////////////////////////////////////////////////////////

using TemplateFn = void (*)(QString& s, Params params, const mywiki::Context& ctx);

struct BuiltIn
{
    std::string_view name;
    TemplateFn fn;
};

// One instantiation per reliability gives a capture-free function that fits the TemplateFn pointer
// type.
template <uc::EgypReliability R> void egypCount(QString& s, Params, const mywiki::Context&)
{
    appendEgypCount(s, R);
}

void ordinal18(QString& s, Params params, const mywiki::Context&)
{
    // Every v... entry of the table uses this function; the parameters and the latest version's
    // flexed name are handed on to appendOrdinalVersion.
    mywiki::appendOrdinalVersion(s, params, latestVersion().flexedName());
}

// A string literal cannot be a template argument, so each year is a named constant array with
// static storage.
template <const char* Year> void fixedYear(QString& s, Params, const mywiki::Context&)
{
    s += Year;
}
constexpr char Y2025[] = "2025";
constexpr char Y2026[] = "2026";

// Sorted by name (byte order) for bisection.
constexpr std::array<BuiltIn, 28> builtIns{{
    {"%",
     [](QString& s, Params p, const mywiki::Context&) { mywiki::appendPercent(s, param1(p)); }},
    {"LegacyComps", [](QString& s, Params, const mywiki::Context&) { appendLegacyComps(s); }},
    {"LineBreakTypes", [](QString& s, Params, const mywiki::Context&) { appendLineBreakTypes(s); }},
    {"_", [](QString& s, Params, const mywiki::Context&) { s += QChar(0x00A0); }},
    {"approx14",
     [](QString& s, Params, const mywiki::Context&) {
         // Rounds plane 14's record count up to a whole hundred: 337 gives (337 + 99) / 100 * 100
         // = 400, while 300 stays 300.
         const unsigned n = static_cast<unsigned>(uc::planeInfo[14].nRecords);
         appendDense(s, (n + 99) / 100 * 100);
     }},
    {"em",
     [](QString& s, Params p, const mywiki::Context&) {
         // The emoji family of this platform stands first, as on the system the texts were
         // written for.
         s += "<font size='+2' face='";
         str::append(s, uc::sysFamiliesFor("Segoe UI Emoji"));
         s += ",Noto Sans Symbols,Noto Sans Symbols2'>";
         str::append(s, param1(p));
         s += "</font>";
     }},
    {"h",
     [](QString& s, Params p, const mywiki::Context&) {
         // The parameter is passed on as text, not parsed here; "h" and "n" differ only in the
         // Subf they use.
         str::append(s, mywiki::formatThousand<char8_t>(param1(p), mywiki::Subf::GROUP4,
                                                        mywiki::NumPlace::HTML));
     }},
    {"hcore", egypCount<uc::EgypReliability::CORE>},
    {"hextended", egypCount<uc::EgypReliability::EXTENDED>},
    {"hlegacy", egypCount<uc::EgypReliability::LEGACY>},
    {"hspecial", egypCount<uc::EgypReliability::SPECIAL>},
    {"k", [](QString& s, Params p, const mywiki::Context& ctx) { appendKeys(s, p, ctx, false); }},
    {"kb", [](QString& s, Params p, const mywiki::Context& ctx) { appendKeys(s, p, ctx, true); }},
    {"n",
     [](QString& s, Params p, const mywiki::Context&) {
         str::append(s, mywiki::formatThousand<char8_t>(param1(p), mywiki::Subf::DENSE,
                                                        mywiki::NumPlace::HTML));
     }},
    {"nchars", [](QString& s, Params,
                  const mywiki::Context&) { appendDense(s, static_cast<unsigned>(uc::N_CPS)); }},
    {"ncolor",
     [](QString& s, Params, const mywiki::Context&) {
         appendDense(s, static_cast<unsigned>(latestVersion().stats.nColouredTotal));
     }},
    {"nemoji",
     [](QString& s, Params, const mywiki::Context&) {
         appendDense(s, static_cast<unsigned>(latestVersion().stats.nEmojiTotal));
     }},
    {"plane%",
     [](QString& s, Params p, const mywiki::Context&) { appendPlanePercent(s, param1(p)); }},
    {"t",
     [](QString& s, Params p, const mywiki::Context&) {
         // The parameter is appended as given, without going through the wiki engine the way key
         // caps do.
         s += u"<span class='tr'>⌈</span>";
         str::append(s, param1(p));
         s += u"<span class='tr'>⌋</span>";
     }},
    {"vdeprec15", ordinal18},
    {"version",
     [](QString& s, Params p, const mywiki::Context&) {
         const auto& v = latestVersion();
         // Without a current language, or when the language has no ordinal channel for the
         // parameter, the plain localized name is shown.
         const auto channel = loc::currLang ? loc::currLang->ordChannel(param1(p)) : nullptr;
         if (channel)
             str::append(s, channel->fmt(v.flexedName()));
         else
             str::append(s, v.locName());
     }},
    {"vkhmer", ordinal18},
    {"vleft16", ordinal18},
    {"vtrap", ordinal18},
    {"warn",
     [](QString& s, Params p, const mywiki::Context&) {
         s += "<b style='";
         s += styleMisrender();
         s += "'>";
         str::append(s, param1(p));
         s += "</b>";
     }},
    {"yantarc", fixedYear<Y2026>},
    {"ypembrok", fixedYear<Y2025>},
    {"yvesku", fixedYear<Y2026>},
}};
// The lookup in appendStockTemplate bisects this table, so an entry added out of byte order fails
// the build here.
static_assert(std::is_sorted(builtIns.begin(), builtIns.end(),
                             [](auto& a, auto& b) { return a.name < b.name; }));

// Texts shared by several descriptions: the dictionary entry "Snip." + name.
constexpr std::array<std::string_view, 4> snippetNames{"Albanian", "ArabPres1", "ArabPres2",
                                                       "GrekCoptUni"};
// Same requirement for the binary_search over the snippet names.
static_assert(std::is_sorted(snippetNames.begin(), snippetNames.end()));

} // namespace

bool mywiki::appendStockTemplate(QString& out, Buf1d<const std::string_view> params,
                                 const Context& ctx)
{
    // A call without even a name matches nothing.
    if (params.empty())
        return false;
    const std::string_view name = params[0];
    auto it = std::lower_bound(builtIns.begin(), builtIns.end(), name,
                               [](const BuiltIn& b, std::string_view x) { return b.name < x; });
    if (it != builtIns.end() && it->name == name) {
        // A built-in that appends nothing counts as not handled, for example {{k}} with no keys.
        // The name then falls through to the snippets and finally to false.
        const auto sizeBefore = out.size();
        it->fn(out, params, ctx);
        if (out.size() != sizeBefore)
            return true;
    }
    if (std::binary_search(snippetNames.begin(), snippetNames.end(), name)) {
        // The snippet is the dictionary text "Snip." + name, rendered inline with the caller's
        // context, so templates inside it expand too.
        append(out, loc::dic.get(str::cat("Snip.", name)).text, ctx, wiki::Mode::INLINE);
        return true;
    }
    return false;
}
