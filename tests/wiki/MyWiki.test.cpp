/*
 * Tests mywiki::append, which turns wiki markup into HTML in inline or article mode, against exact
 * expected strings. The cases cover how link prefixes pick the anchor class, bold and italic
 * nesting across link boundaries, bullets and indents, templates, speaker-count templates and
 * century names. Output depends on the Context passed (noAnchorLinks, lang, locPrefix) and on
 * global state: the active language, set by forceLoad on a fixture language, and the number
 * formats. Tests that read language texts call forceLoad first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../uc/CompletedData.h"
#include "loc/LocDic.h"
#include "uc/UcOldInput.h"
#include "wiki/MyWiki.h"

namespace {

// Renders with the default context unless one is given.
QString render(std::u8string_view text, wiki::Mode mode,
               const mywiki::Context& ctx = mywiki::DEFAULT_CONTEXT)
{
    QString r;
    mywiki::append(r, text, ctx, mode);
    return r;
}

QString q(const char8_t* s)
{
    // Turns a UTF-8 char8_t literal into a QString for comparison.
    return QString::fromUtf8(reinterpret_cast<const char*>(s));
}

constexpr auto IN = wiki::Mode::INLINE;
constexpr auto AR = wiki::Mode::ARTICLE;

using Description = CompletedData;

// One of the fixture languages; they stay loaded until the process ends.
const loc::Lang& fixtureLang(const char* name)
{
    // Each name is parsed once and kept for the whole process, so the references returned stay
    // valid.
    static std::map<std::string, std::unique_ptr<loc::Lang>> langs;
    auto& p = langs[name];
    if (!p) {
        p = std::make_unique<loc::Lang>();
        const auto folder = std::filesystem::path(GLYPHARY_TEST_FIXTURES) / "wiki" / name;
        if (!loc::parseLang(*p, folder))
            throw std::runtime_error("cannot read the fixture language");
    }
    return *p;
}

} // namespace

TEST_F(Description, ExactStrings)
{
    // Links to ps:Latn are listed as having no anchor and render as their text alone, as the Latin
    // case shows.
    const std::string noAnchor[] = {"ps:Latn"};
    mywiki::Context ctx;
    ctx.noAnchorLinks = noAnchor;
    // Shown by the cases: unknown prefixes and code points above 10FFFF get class missing, c:
    // gives copy, web and gc: give inet, bold or italic is closed and reopened at link edges,
    // unclosed bold is closed at the end, and an unknown template prints its escaped name.
    struct Case
    {
        std::u8string_view text;
        wiki::Mode mode;
        const char8_t* expected;
    } cases[] = {
        {u8"[[pc:0041]]", IN, u8"<a class=popup href='pc:0041'>0041</a>"},
        {u8"[[pu:0041]]", IN, u8"<a class=popup href='pu:0041'>U+0041</a>"},
        {u8"[[pt:tofu|''x'']]", IN, u8"<a class=popup href='pt:tofu'><i>x</i></a>"},
        {u8"[[zz:1|a]]", IN, u8"<a class=missing href='zz:1'>a</a>"},
        {u8"[[pc:110000]]", IN, u8"<a class=missing href='pc:110000'>110000</a>"},
        {u8"[[c:abc|copy]]", IN, u8"<a class=copy href='c:abc'>copy</a>"},
        {u8"[[https://example.com/|web]]", IN,
         u8"<a class=inet href='https://example.com/'>web</a>"},
        {u8"[[gc:41|go]]", IN, u8"<a class=inet href='gc:41'>go</a>"},
        {u8"[[ps:Latn|Latin]] and [[ps:Grek|Greek]]", IN,
         u8"Latin and <a class=popup href='ps:Grek'>Greek</a>"},
        {u8"'''a [[pt:tofu|b''' c]] d", IN,
         u8"<b>a </b><a class=popup href='pt:tofu'><b>b</b> c</a> d"},
        {u8"'''a [[pt:tofu|b''']]", IN, u8"<b>a </b><a class=popup href='pt:tofu'><b>b</b></a>"},
        {u8"''a [[pt:tofu|'''b''']] c''", IN,
         u8"<i>a <a class=popup href='pt:tofu'><b>b</b></a> c</i>"},
        {u8"'''x", IN, u8"<b>x</b>"},
        {u8"* a\n* b\n\nc", AR, u8"<p>•\u00A0a<br>•\u00A0b<p>c"},
        {u8"x\n:: y", AR, u8"<p>x<div>\u00A0\u00A0\u00A0\u00A0\u00A0\u00A0y"},
        {u8"x\n:: y\nz", AR, u8"<p>x<div>\u00A0\u00A0\u00A0\u00A0\u00A0\u00A0y</div><div>z"},
        {u8":a", AR, u8"<p>\u00A0\u00A0\u00A0a"},
        {u8"a<b>c</b>", IN, u8"a<b>c</b>"}, // texts may hold HTML
        {u8"{{x<y}}", IN, u8"x&lt;y"},
        {u8"{{nothing|p}}", IN, u8"nothing"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(render(c.text, c.mode, ctx), q(c.expected))
            << std::string(c.text.begin(), c.text.end());
}

TEST_F(Description, ComputerLinkText)
{
    auto comp = uc::old::findComp("Apple2");
    ASSERT_NE(comp, nullptr);
    const auto name = comp->locName();
    // A po: link shows the computer's localised name; an unknown computer gets class missing with
    // the raw target as text.
    EXPECT_EQ(render(u8"[[po:Apple2]]", IN), "<a class=popup href='po:Apple2'>" +
                                                 QString::fromUtf8(name.data(), name.size()) +
                                                 "</a>");
    EXPECT_EQ(render(u8"[[po:Nothing]]", IN), "<a class=missing href='po:Nothing'>po:Nothing</a>");
}

TEST_F(Description, LanguageTemplates)
{
    fixtureLang("Spaced").forceLoad();
    // The language's own text wins over everything and is not markup.
    EXPECT_EQ(render(u8"{{n}}", IN), "''x''");
    EXPECT_EQ(render(u8"{{N}}", IN), "N");
}

///// Speaker counts ///////////////////////////////////////////////////////////////////////////

namespace {

QString speakers(std::u8string_view text, const uc::LangSpeakers* lang,
                 std::string_view prefix = {}, bool* usedContext = nullptr)
{
    // The language and prefix go into a fresh context; the optional out parameter receives the
    // return value of append.
    mywiki::Context ctx;
    ctx.lang = lang;
    ctx.locPrefix = prefix;
    QString r;
    const bool used = mywiki::append(r, text, ctx, IN);
    if (usedContext)
        *usedContext = used;
    return r;
}

// Values for the LangSpeakers field that switches between "speakers" and "native speakers", as the
// years case shows.
constexpr uint8_t QTY = 0, QTY_NATIVE = 1;

} // namespace

TEST_F(Description, SpeakerCounts)
{
    fixtureLang("Spaced").forceLoad();
    using F = uc::Langfg;
    // The third field scales the counts: 20 and 35 with 4 give 200 000 and 350 000, shown as
    // "200–350 thousand"; the years case with 15 and 6 gives 15 million.
    const uc::LangSpeakers range{20, 35, 4, {}, QTY, 0, 0};
    const uc::LangSpeakers less{2100, 0, 0, F::LESS, QTY, 0, 0};
    const uc::LangSpeakers one{1, 0, 6, {}, QTY, 2020, 0};
    const uc::LangSpeakers years{15, 0, 6, F::MORE, QTY_NATIVE, 2011, 2021};
    const uc::LangSpeakers noted{15, 0, 6, F::NOTE, QTY, 0, 0};
    // NO_DATA leaves out the count, so only the note text is printed.
    const uc::LangSpeakers noCount{0, 0, uc::LangSpeakers::NO_DATA, F::NOTE, QTY, 0, 0};
    struct Case
    {
        std::u8string_view text;
        const uc::LangSpeakers* lang;
        std::string_view prefix;
        const char8_t* expected;
        const char* why;
    } cases[] = {
        {u8"{{nspk1}}", &range, {}, u8"200–350 thousand", "one unit for both bounds"},
        {u8"{{nspk1}}", &less, {}, u8"&lt;2\u202F100", "grouped as plain text, then escaped"},
        {u8"{{nspk1}}", &one, {}, u8"1\u202F000 thousand speakers (2020)", "EXCEPT1 refuses"},
        {u8"{{nspk1}}", &years, {}, u8"&gt;15 million native speakers (2011–2021)", "years"},
        {u8"{{nspk}}",
         &years,
         {},
         u8"<i>(&gt;15 million native speakers (2011–2021))</i>",
         "parentheses and italics"},
        {u8"{{nspk1||''Tx''}}", &noted, "Script.Test.",
         u8"<i>Tx</i>, also a liturgical language, 15 million", "text, note, count"},
        {u8"{{nspk1}}", &noted, {}, u8"[NO L10N PREFIX], 15 million", "a note without a prefix"},
        {u8"{{nspk1|||}}", &noCount, "Script.Test.", u8"also a liturgical language", "no count"},
        {u8"{{nspk1}}", nullptr, {}, u8"[NO LANGUAGE!!!]", "no language"},
        {u8"{{nspk}}", nullptr, {}, u8"<i>([NO LANGUAGE!!!])</i>", "no language, in parens"},
        {u8"{{nspk|Zyyy}}", &range, {}, u8"<i>([NO LANGUAGE!!!])</i>", "a script without count"},
        {u8"{{nspk|kht}}",
         nullptr,
         {},
         u8"<i>(Myanmar, Assam, 10 thousand speakers (2007))</i>",
         "a side language with places"},
        {u8"{{nspk1|kht}}", nullptr, {}, u8"10 thousand speakers (2007)", "places not named"},
        {u8"{{nspk|nobody}}", nullptr, {}, u8"<i>([NO LANGUAGE!!!])</i>", "unknown language"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(speakers(c.text, c.lang, c.prefix), q(c.expected)) << c.why;

    bool used = false;
    // With a language code written in the template the context's language is not read, so append
    // returns false; a bare nspk reads it and returns true.
    speakers(u8"{{nspk|kht}}", &range, {}, &used);
    EXPECT_FALSE(used);
    speakers(u8"x {{nspk}}", &range, {}, &used);
    EXPECT_TRUE(used);
}

TEST_F(Description, ImpreciseFallsBackToPlainFormat)
{
    fixtureLang("Spaced").forceLoad();
    // With no imprecise formats chooseImprecise falls back to "{1}" with shift 0, so the count is
    // printed in full with narrow no-break group separators.
    loc::active::numfmt.imprecise.clear();
    const uc::LangSpeakers lang{15, 0, 6, {}, QTY, 0, 0};
    const auto& f = mywiki::chooseImprecise(lang);
    EXPECT_EQ(f.text, "{1}");
    EXPECT_EQ(f.shift, 0);
    EXPECT_EQ(speakers(u8"{{nspk1}}", &lang), q(u8"15\u202F000\u202F000"));
}

///// Dating ///////////////////////////////////////////////////////////////////////////////////

TEST_F(Description, CenturyNamesFollowLanguage)
{
    const uc::Dating fifth{uc::DatingKind::CENTURY, 5, 0, uc::StdNote::NONE};
    auto text = [&] {
        // wikiText reads the global myDatingLoc, which translateDatingLoc refills from the active
        // language; it must run after each forceLoad or the old names remain.
        auto s = fifth.wikiText(mywiki::myDatingLoc, {});
        return std::string(s.begin(), s.end());
    };
    fixtureLang("Spaced").forceLoad();
    mywiki::translateDatingLoc();
    EXPECT_EQ(text(), "fifth century");
    fixtureLang("Roman").forceLoad();
    mywiki::translateDatingLoc();
    EXPECT_EQ(text(), "saeculum V");
    // A key missing from the language appears as its bracketed key, and the Roman fixture leaves
    // centuries[0] empty and names the first century.
    EXPECT_EQ(std::u8string(mywiki::myDatingLoc.unknown), u8"[Dating.Name.Unknown]");
    EXPECT_TRUE(mywiki::myDatingLoc.centuries[0].empty());
    EXPECT_EQ(mywiki::myDatingLoc.firstCenturyMode, uc::DatingLoc::FIRST_CENTURY_NAME);
}
