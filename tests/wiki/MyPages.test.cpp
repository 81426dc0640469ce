/*
 * Checks the HTML that the mywiki page builders produce for characters, bullets, input methods,
 * Egyptian signs, versions and scripts, using a test language read from fixture files. The Pages
 * fixture parses that language once per process, then activates it and translates the Unicode
 * tables before every test, so label keys appear literally as "[key]". The readAnchors and inOrder
 * helpers check what a click would receive and whether fragments appear in sequence. Most tests
 * build a page with charPage or buildHtml and match substrings or anchors. The last test renders
 * two character pages in light and dark mode and saves them as images.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include <QApplication>
#include <QFont>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

#include "../uc/CompletedData.h"
#include "core/u_SkewText.h"
#include "draw/ProgramFonts.h"
#include "loc/LocDic.h"
#include "loc/LocList.h"
#include "uc/UcFonts.h"
#include "uc/UcSutton.h"
#include "uc/uc.h"
#include "skin/Skin.h"
#include "skin/i_DarkMode.h"
#include "wiki/MyPages.h"

namespace {

// Passes the UTF-8 bytes as char together with their explicit length, so the result does not
// depend on a terminating zero.
QString q(std::u8string_view s)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(s.data()), qsizetype(s.size()));
}

// Answers hasEgypI with a fixed value, so a test can force either branch of the U+A7BD
// substitution checked in EgyptianTexts.
class Checker final : public EgypChecker
{
public:
    bool has;
    explicit Checker(bool h) : has(h) {}
    bool hasEgypI() const override { return has; }
};

// Most pages are built withEgypI; withoutEgypI is used only in the substitution checks.
const Checker withEgypI(true), withoutEgypI(false);

// One link as read back: href is the anchor target, and text is the joined visible text of its
// consecutive fragments.
struct Anchor
{
    QString href, text;
};

// Anchors as the rich-text reader hands them to a link: what a click would receive.
std::vector<Anchor> readAnchors(const QString& html)
{
    // Qt's rich-text parser decodes entities in both attributes and text, so the expected values
    // are the decoded ones; for example, a shown "a&lt;b" reads back as "a<b".
    QTextDocument doc;
    doc.setHtml(html);
    std::vector<Anchor> r;
    for (auto block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const auto frag = it.fragment();
            const auto fmt = frag.charFormat();
            if (!fmt.isAnchor())
                continue;
            // One anchor can be split into several fragments when the formatting changes inside
            // it. Consecutive fragments with the same href are merged into one entry.
            if (!r.empty() && r.back().href == fmt.anchorHref())
                r.back().text += frag.text();
            else
                r.push_back({fmt.anchorHref(), frag.text()});
        }
    }
    return r;
}

// Positions of the texts in the page, each after the one before; -1 where the order breaks.
bool inOrder(const QString& page, std::initializer_list<const char*> texts)
{
    // Each search starts at the previous match's position, not after it, so a text may match at
    // that same spot. The first miss is reported by name and ends the check.
    qsizetype pos = 0;
    for (auto t : texts) {
        pos = page.indexOf(QString::fromUtf8(t), pos);
        if (pos < 0) {
            ADD_FAILURE() << "missing or out of order: " << t;
            return false;
        }
    }
    return true;
}

const uc::Cp& cpOf(char32_t c)
{
    // A null entry means the code point has no record. Throwing fails the test instead of
    // dereferencing null.
    auto p = uc::cpsByCode[c];
    if (!p)
        throw std::logic_error("no such character");
    return *p;
}

QString charPage(char32_t c, const mywiki::HtmlVariant& v = mywiki::HtmlVariant::DFLT)
{
    return mywiki::buildHtml(cpOf(c), withEgypI, v);
}

// The page language: texts with placeholders, the others missing (shown as "[key]").
class Pages : public CompletedData
{
protected:
    void SetUp() override
    {
        CompletedData::SetUp();
        // The comma expression lets the void call useProgramFonts initialise a static bool, so it
        // runs only once per process.
        static bool fontsReady = (useProgramFonts(), true);
        (void)fontsReady;
        static loc::Lang lang;
        // The parse runs once, and its stored result is asserted in every test, so a failed parse
        // fails each test instead of letting it run on empty texts.
        static bool loaded = [] {
            return loc::parseLang(lang,
                                  std::filesystem::path(GLYPHARY_TEST_FIXTURES) / "wiki" / "Pages");
        }();
        ASSERT_TRUE(loaded);
        // Activation and translation are repeated before every test, after CompletedData's setup
        // and the one-time parse. finishTranslation receives this language's sort, term, ellipsis
        // and fixup data.
        lang.forceLoad();
        uc::finishTranslation(lang.alphaSort, lang.engTerms, lang.ellipsis.blocks, lang.alphaFixup);
        mywiki::translateDatingLoc();
    }
};

} // namespace

///// Scaffolding //////////////////////////////////////////////////////////////////////////////

TEST_F(Pages, BigTextRule)
{
    // appendStylesheet reads the global application font, so the font is saved here and restored
    // at the end.
    const QFont oldFont = QApplication::font();
    auto& design = loc::active::design;
    design.hieroBigger = true;

    // The rule scales the application font's point size and prints one decimal: 9pt gives 10.1pt
    // and 8pt gives 9.0pt.
    struct Case
    {
        double points;
        const char* rule;
    } cases[] = {{9, "p { font-size:10.1pt; } "}, {8, "p { font-size:9.0pt; } "}};
    for (auto& c : cases) {
        QFont f = oldFont;
        f.setPointSizeF(c.points);
        QApplication::setFont(f);
        QString s;
        mywiki::appendStylesheet(s);
        // The rule must follow the fixed wiki styles directly, with nothing between them and the
        // closing tag.
        EXPECT_EQ(s, QString("<style>") + stylesWiki() + c.rule + "</style>") << c.points;
    }

    // A pixel-sized application font is converted at the screen's DPI, never written as 0
    QFont px = oldFont;
    px.setPixelSize(16);
    QApplication::setFont(px);
    // A pixel-sized font has no point size, so the expected value converts 16 px to points as 16 ×
    // 72 / dpi before bigTextSize; at 96 dpi that is 12pt.
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    // 70 bytes hold the rule text with a one-decimal size of several digits.
    char expected[70];
    std::snprintf(expected, sizeof(expected), "p { font-size:%.1fpt; } ",
                  mywiki::bigTextSize(16 * 72.0 / dpi));
    QString s;
    mywiki::appendStylesheet(s);
    EXPECT_TRUE(s.contains(expected)) << s.toStdString();
    EXPECT_FALSE(s.contains("font-size:0.0pt"));

    // Switched off, or a language without bigger text: the exact plain block
    mywiki::allowBigFont = false;
    s.clear();
    mywiki::appendStylesheet(s);
    EXPECT_EQ(s, QString("<style>") + stylesWiki() + "</style>");
    // allowBigFont is restored before the second check, so that only the hieroBigger switch is off
    // there; each switch alone must drop the rule.
    mywiki::allowBigFont = true;
    design.hieroBigger = false;
    s.clear();
    mywiki::appendStylesheet(s);
    EXPECT_EQ(s, QString("<style>") + stylesWiki() + "</style>");
    QApplication::setFont(oldFont);
}

TEST_F(Pages, CopyAnchorsGiveTheTextBack)
{
    // Quotes, backslashes, ampersands, angle brackets and texts that already look like entities
    // must each come back unchanged in both the href and the shown text.
    const char8_t* texts[] = {u8"it's",  u8"it's & co", u8"a\"b", u8"a\\",
                              u8"x\\'y", u8"&amp;",     u8"a<b",  u8"&#65;"};
    for (auto t : texts) {
        const QString text = q(t);
        QString html;
        mywiki::appendCopyable(html, text, "copy");
        // Text appended after the link checks that the anchor is closed and does not take in what
        // follows.
        html += " after";
        const auto anchors = readAnchors(html);
        ASSERT_EQ(anchors.size(), 1u) << html.toStdString();
        EXPECT_EQ(anchors[0].href, "c:" + text) << html.toStdString();
        EXPECT_EQ(anchors[0].text, text);
    }
    // The shown text is escaped; the class goes through as given
    QString html;
    mywiki::appendCopyable(html, "a<b", "altname");
    // In this exact markup only the shown text is escaped: the href keeps "<" inside its double
    // quotes, and the class is single-quoted with a space before ">".
    EXPECT_EQ(html, "<a href=\"c:a<b\" class='altname' >a&lt;b</a>");
}

TEST_F(Pages, NumbersPercentsOrdinals)
{
    QString s;
    // A number copies as bare digits, while its shown text gets group separators from the active
    // number format.
    mywiki::appendCopyable(s, 1234567u, "copy");
    auto anchors = readAnchors(s);
    ASSERT_EQ(anchors.size(), 1u);
    EXPECT_EQ(anchors[0].href, "c:1234567");
    EXPECT_EQ(anchors[0].text, "1,234,567");
    std::u8string u8;
    // The u8string overload must give the same markup as the QString overload.
    mywiki::appendCopyable(u8, 1234567u, "copy");
    EXPECT_EQ(q(u8), s);

    // The percent format is shared active state, so it is saved and restored for later tests.
    auto& pc = loc::active::numfmt.percent;
    const auto oldPc = pc;
    s.clear();
    mywiki::appendPercent(s, "12");
    // By default the sign follows the number after a 3pt no-break space. With inverse the sign
    // comes first, and space=false removes the gap.
    EXPECT_EQ(s, q(u8"12<span style='font-size:3pt'>\u00A0</span>%"));
    pc.inverse = true;
    pc.space = false;
    s.clear();
    mywiki::appendPercent(s, "12");
    EXPECT_EQ(s, "%12");
    pc = oldPc;

    // With only "ver" the number stays bare. A second parameter "v" adds the ordinal suffix, and
    // any other second parameter leaves the number bare.
    const std::string_view one[] = {"ver"}, two[] = {"ver", "v"}, other[] = {"ver", "w"};
    struct Case
    {
        Buf1d<const std::string_view> params;
        const char* expected;
    } cases[] = {{{1, one}, "15.1"}, {{2, two}, "15.1th"}, {{2, other}, "15.1"}};
    for (auto& c : cases) {
        s.clear();
        mywiki::appendOrdinalVersion(s, c.params, u8"15.1");
        EXPECT_EQ(s, c.expected);
    }
}

TEST_F(Pages, DefaultDescriptionFont)
{
    // The default context's font is the one getDescFont returns for the first font row.
    EXPECT_EQ(mywiki::DEFAULT_CONTEXT.font, &mywiki::DescFont::getDescFont(uc::fontInfo[0]));
    EXPECT_EQ(&mywiki::DescFont::getDescFont(uc::fontInfo[128]), &uc::fontInfo[129])
        << "skips a marked row";
}

TEST_F(Pages, PopupLinksOfTableObjects)
{
    QString s;
    // Block popups link by the block's first code in lower-case hex ("pk:0" for the block of
    // U+0041), and script popups link by the script id and show its name.
    mywiki::appendValOnlyPopup(s, *uc::blockOf(0x41));
    mywiki::appendValOnlyPopup(s, *uc::blockOf(0x1FB00));
    mywiki::appendValOnlyPopup(s, *uc::findScript("Latn"));
    EXPECT_TRUE(inOrder(s, {"<a href='pk:0' class='popup' >", "<a href='pk:1fb00' class='popup' >",
                            "<a href='ps:Latn' class='popup' >Latin</a>"}));
}

///// Character page ///////////////////////////////////////////////////////////////////////////

TEST_F(Pages, LetterA)
{
    const QString page = charPage(0x41);
    EXPECT_TRUE(page.startsWith("<style>"));
    // The name heading is itself a copy link, so a click copies the character's name.
    EXPECT_TRUE(page.contains("<h1><a href=\"c:Latin capital letter A\" class='bigcopy' >"
                              "Latin capital letter A</a></h1>"));
    // Each bullet label is followed by its popup link, in this order: script, version, category,
    // bidi, line-break class, block, then the copyable serializations.
    EXPECT_TRUE(inOrder(page, {"[Prop.Bullet.Script]: ",
                               "ps:Latn",
                               "[Prop.Bullet.Version]: ",
                               "pv:1.1",
                               "[Prop.Bullet.Type]: ",
                               "pca:Lu",
                               "[Prop.Bullet.Bidi]: ",
                               "pb:L",
                               "[Prop.Bullet.Brk]: ",
                               "'pl:AL' class='popup' >Alphabetic",
                               "[Prop.Bullet.Block]: ",
                               "pk:0",
                               "[Prop.Bullet.Html]: ",
                               "c:&amp;#65;",
                               "[Prop.Bullet.Utf8]",
                               "c:41",
                               "[Prop.Bullet.Utf16]",
                               "c:0041",
                               "</p>",
                               "<h2>[Prop.Head.Script]</h2>"}));
    EXPECT_FALSE(page.contains("Prop.Input.Bullet")); // typed as itself: no input bullet
    // The page closes with the script's description text from the fixture language.
    EXPECT_TRUE(page.endsWith("Latin script text"));

    // What a click copies
    const auto anchors = readAnchors(page);
    // An anchor must match both target and text, so a matching text under a different link kind
    // does not count.
    auto has = [&](const QString& href, const QString& text) {
        return std::any_of(anchors.begin(), anchors.end(),
                           [&](const Anchor& a) { return a.href == href && a.text == text; });
    };
    // The HTML bullet shows "&#65;" literally. In the markup its href is escaped as "c:&amp;#65;"
    // and decodes back to the literal.
    EXPECT_TRUE(has("c:&#65;", "&#65;"));
    EXPECT_TRUE(has("c:41", "41"));
    EXPECT_TRUE(has("c:0041", "0041"));
}

TEST_F(Pages, FirstBlockDescriptions)
{
    // A control character gets the control heading and description. A digit from the same block
    // gets the block heading and no script heading.
    const QString control = charPage(0x09);
    EXPECT_TRUE(inOrder(control, {"<h2>[Prop.Head.Control]</h2>", "Control characters text"}));
    const QString digit = charPage(0x30);
    EXPECT_TRUE(digit.contains("<h2>[Prop.Head.Block]</h2>"));
    EXPECT_FALSE(digit.contains("Prop.Head.Script"));
}

TEST_F(Pages, Deprecation)
{
    // Each heading starts with the fixture's text for that case, then a link to the deprecation
    // popup, then two bracketed groups. For U+0149 the first group lists its replacement code
    // points as popup links.
    struct Case
    {
        char32_t c;
        const char* heading;
    } cases[] = {
        {0x149, "<h3 class='deph'>ins <a href='pt:deprecated' class='deprecated'>d</a> "
                "[<a href='pc:2BC' class='popup'>02BC</a> <a href='pc:6E' class='popup'>006E</a>]"
                " []</h3>"},
        {0x206A, "<h3 class='deph'>dep1 <a href='pt:deprecated' class='deprecated'>d</a> [] []"
                 "</h3>"},
        {0x2329, "<h3 class='deph'>ins2 "},
    };
    for (auto& c : cases)
        EXPECT_TRUE(charPage(c.c).contains(c.heading)) << std::hex << unsigned(c.c);
    EXPECT_FALSE(charPage(0x41).contains("<h3"));
    // Other names come before the headings, each copyable
    EXPECT_TRUE(inOrder(charPage(0x206A),
                        {"</h1><p class='altname2'><a href=\"c:ISS\" class='altname' >ISS</a></p>"
                         "<h3 class='deph'>"}));
}

TEST_F(Pages, ReplacementBufferNeverOverruns)
{
    // build writes one popup link per code point of the replacement into a fixed character buffer,
    // and sv views what was written.
    mywiki::DepBuf buf;
    buf.build(u8"ʼn");
    EXPECT_EQ(buf.sv(),
              "<a href='pc:2BC' class='popup'>02BC</a> <a href='pc:6E' class='popup'>006E</a>");
    // Ten six-digit code points stress the capacity. Whatever is written must stay below the
    // buffer size, keep a zero in the last byte and still begin with a complete first link.
    std::u8string many;
    for (int i = 0; i < 10; ++i)
        many += u8"\U0010FFFD";
    buf.build(many);
    EXPECT_LT(buf.sv().size(), sizeof(buf.buf));
    EXPECT_EQ(buf.buf[sizeof(buf.buf) - 1], 0);
    EXPECT_TRUE(buf.sv().starts_with("<a href='pc:10FFFD' class='popup'>10FFFD</a> <a"));
}

TEST_F(Pages, Headings)
{
    // Scans the whole table for the first VS15_EMOJI character with a glyph, and the first one
    // marked NO_GLYPH as well. The second may not exist, so its check is conditional.
    const uc::Cp *emoji = nullptr, *both = nullptr;
    for (size_t i = 0; i < uc::N_CPS; ++i) {
        const auto& cp = uc::cpInfo[i];
        const bool vs15 = cp.flags.have(uc::Cfg::VS15_EMOJI);
        const bool ign = cp.flags.have(uc::Cfg::NO_GLYPH);
        if (vs15 && !ign && !emoji)
            emoji = &cp;
        if (vs15 && ign && !both)
            both = &cp;
    }
    ASSERT_NE(emoji, nullptr);
    const QString page = mywiki::buildHtml(*emoji, withEgypI, mywiki::HtmlVariant::DFLT);
    EXPECT_TRUE(page.contains("<h4><a href='pt:emoji' class='popup'>emoji</a> with "
                              "<a href='pc:FE0F' class='popup'>VS16</a></h4>"));
    EXPECT_FALSE(page.contains("pt:ignorable"));
    const QString ign = charPage(0x200B);
    EXPECT_TRUE(
        ign.contains("<h4><a href='pt:ignorable' class='popup'>[Prop.Head.DefIgn]</a></h4>"));
    if (both) {
        const QString p = mywiki::buildHtml(*both, withEgypI, mywiki::HtmlVariant::DFLT);
        // A character that is both ignorable and emoji gets the ignorable heading before the emoji
        // one.
        EXPECT_TRUE(inOrder(p, {"pt:ignorable", "pt:emoji"}));
    }
}

TEST_F(Pages, SignWriting)
{
    // One rotation, six fills, not a mark: the whole table
    const QString b = q(u8"\U0001D9FF");
    // Each cell's link copies the base followed by its modifiers, and shows the same sequence.
    auto cell = [&](const char8_t* mods) {
        const QString seq = b + q(mods);
        return "<td><a href='c:" + seq + "'>" + seq + "</a>";
    };
    // For U+1D9FF: a header row of fill columns ("–" then F2 to F6) and one row of six cells, the
    // first being the base alone.
    const QString table = "<table class='swt'><tr><th>&nbsp;</th><th>–</th><th>F2</th><th>F3</th>"
                          "<th>F4</th><th>F5</th><th>F6</th><tr><th>–</th>" +
                          cell(u8"") + cell(u8"\U0001DA9B") + cell(u8"\U0001DA9C") +
                          cell(u8"\U0001DA9D") + cell(u8"\U0001DA9E") + cell(u8"\U0001DA9F") +
                          "</table>";
    const QString page = charPage(0x1D9FF);
    EXPECT_TRUE(page.contains(table)) << page.toStdString();
    // The table's cells are in the program's SignWriting font
    const QString sutton = uc::fontInfo[211].familiesComma();
    EXPECT_FALSE(sutton.isEmpty());
    EXPECT_TRUE(page.contains(".swt td { border:1px solid #"));
    EXPECT_TRUE(page.contains("; padding:0 2px; font-family:" + sutton + "; } "));

    // Two fills, sixteen rotations; the cell of fill 1 and rotation 1
    const QString rot = charPage(0x1DA37);
    // With two fills and sixteen rotations the table has 2 × 16 = 32 cells. A cell adds a fill
    // modifier and a rotation modifier to the base.
    EXPECT_TRUE(rot.contains("<th>–</th><th>F2</th><tr><th>–</th>"));
    EXPECT_TRUE(rot.contains("<tr><th>R16</th>"));
    EXPECT_TRUE(rot.contains("<td><a href='c:" + q(u8"\U0001DA37\U0001DA9B\U0001DAA1") + "'>"));
    EXPECT_EQ(rot.count("<td>"), 32);

    // A mark shows a dotted circle, which is not copied
    EXPECT_TRUE(charPage(0x1DA00).contains("<td><a href='c:" + q(u8"\U0001DA00") + "'>" +
                                           q(u8"\u25CC\U0001DA00") + "</a>"));

    // A sign without variants; and no SignWriting anywhere in the popup
    const QString simple = charPage(0x1DA87);
    EXPECT_TRUE(simple.contains("<h4>[Prop.Head.SuttonNoFill]</h4>"));
    EXPECT_FALSE(simple.contains("<table"));
    // The popup variant uses an h2 copy heading and leaves out the sign table, the no-fill note
    // and the script and block sections.
    const QString popup = charPage(0x1D9FF, mywiki::HtmlVariant::POPUP);
    EXPECT_TRUE(popup.contains("<h2><a href=\"c:"));
    for (auto absent : {"swt", "SuttonNoFill", "Prop.Head.Script", "Prop.Head.Block"})
        EXPECT_FALSE(popup.contains(absent)) << absent;
    EXPECT_FALSE(charPage(0x1DA87, mywiki::HtmlVariant::POPUP).contains("SuttonNoFill"));
}

TEST_F(Pages, MisrenderKeys)
{
    QString s;
    // A sequence with its own note looks up a key built from its code points; the fixture supplies
    // the text for this one.
    mywiki::appendMisrender(s, U"\U0001F3F3\uFE0F", uc::Lfg::MISRENDER_OWN);
    EXPECT_EQ(s, "<p>Misrendered: white flag note");

    // A long sequence is cut at 39 characters, inside its last code point
    s.clear();
    // The key is "Lib.Misr." plus "U+" and the hex codes joined by "+". The prefix and codes take
    // 9 + 7 + 6 + 5 + 5 + 5 = 37 characters, so only "+2" of the next 200D fits within 39.
    mywiki::appendMisrender(s, U"\U0001F9D1\U0001F3FB\u200D\u2764\uFE0F\u200D\U0001F48B\u200D",
                            uc::Lfg::MISRENDER_OWN);
    EXPECT_EQ(s, "<p>Misrendered: [Lib.Misr.U+1F9D1+1F3FB+200D+2764+FE0F+2]");

    // These notes use fixed keys whatever the text is.
    struct Case
    {
        uc::Lfg note;
        const char* key;
    } cases[] = {{uc::Lfg::MISRENDER_FAMILY, "[Lib.Misr.Family]"},
                 {uc::Lfg::MISRENDER_IO, "[Lib.Misr.IO]"},
                 {uc::Lfg::MISRENDER_NOSYM, "[Lib.Misr.NoSym]"}};
    for (auto& c : cases) {
        s.clear();
        mywiki::appendMisrender(s, U"x", c.note);
        EXPECT_EQ(s, QString("<p>Misrendered: ") + c.key);
    }
    s.clear();
    // Empty text writes nothing, not even the paragraph opener.
    mywiki::appendMisrender(s, U"", uc::Lfg::MISRENDER_OWN);
    EXPECT_TRUE(s.isEmpty());
}

///// Bullets //////////////////////////////////////////////////////////////////////////////////

TEST_F(Pages, HtmlEntities)
{
    // For the quote character the HTML bullet offers three copy links, in this order: the numeric
    // reference and two named forms.
    QString s;
    mywiki::appendSingleCpHtml(s, cpOf(0x22));
    const auto anchors = readAnchors(s);
    ASSERT_EQ(anchors.size(), 3u) << s.toStdString();
    const char* expected[] = {"&#34;", "&quot;", "&QUOT;"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(anchors[i].href, QString("c:") + expected[i]);
        EXPECT_EQ(anchors[i].text, expected[i]);
    }
}

TEST_F(Pages, UtfForms)
{
    // Keeps only copy links, so popup links in the output are ignored. The QSep is constructed
    // over the output with "<br>".
    auto utf = [](std::u32string_view text, mywiki::Want32 w32) {
        QString s;
        str::QSep sp(s, "<br>");
        mywiki::appendUtf(s, w32, sp, text);
        std::vector<QString> r;
        for (auto& a : readAnchors(s))
            if (a.href.startsWith("c:"))
                r.push_back(a.text);
        return r;
    };
    // Without UTF-32 there are two forms: UTF-8 bytes and UTF-16 units, both in hex.
    auto one = utf(U"\U0001F600", mywiki::Want32::NO);
    ASSERT_EQ(one.size(), 2u);
    EXPECT_EQ(one[0], "F0 9F 98 80");
    EXPECT_EQ(one[1], "D83D DE00");

    // 16 emoji: 64 UTF-8 bytes and 32 UTF-16 units; each form stops at the first that no
    // longer fits, UTF-32 lists them all
    std::u32string many(16, U'\U0001F600');
    many[0] = 0xD800; // surrogates are left out of UTF-8 and UTF-16
    auto forms = utf(many, mywiki::Want32::YES);
    ASSERT_EQ(forms.size(), 3u);
    // Of the 15 real emoji, UTF-8 shows 12 (48 bytes) and UTF-16 shows all 15 (30 units). UTF-32
    // starts with the surrogate's code and then all 15.
    EXPECT_EQ(forms[0].count("F0"), 12);
    EXPECT_EQ(forms[1].count("D83D"), 15);
    EXPECT_TRUE(forms[2].startsWith("D800 1F600"));
    EXPECT_EQ(forms[2].count("1F600"), 15);
}

TEST_F(Pages, HanRadical)
{
    // Looks for a Han character with nonzero special1 and special2 equal to −1. special2 appears
    // as a signed number after the bolded radical.
    const uc::Cp* found = nullptr;
    for (size_t i = 0; i < uc::N_CPS && !found; ++i) {
        const auto& cp = uc::cpInfo[i];
        if (cp.ecScript == uc::EcScript::Hani && cp.special1 != 0 && cp.special2 == -1)
            found = &cp;
    }
    ASSERT_NE(found, nullptr);
    QString s;
    mywiki::appendCpBullets(s, *found, mywiki::CpSerializations::NO, mywiki::CpPlace::CHAR_PAGE,
                            withEgypI);
    const QString radical = QString(QChar(char16_t(0x2EFF + found->special1)));
    EXPECT_TRUE(inOrder(s, {"<a href='pk:2F00' class='popup'>[Prop.Kx.Bullet]</a>: ", "<b>",
                            radical.toUtf8().constData(), "</b></font> −1"}));
    EXPECT_EQ(cpOf(0x4E00).special2, 0);
    s.clear();
    mywiki::appendCpBullets(s, cpOf(0x4E00), mywiki::CpSerializations::NO,
                            mywiki::CpPlace::CHAR_PAGE, withEgypI);
    // Zero is written with an explicit plus sign.
    EXPECT_TRUE(s.contains("</font> +0"));
}

TEST_F(Pages, LegacyComputersLabel)
{
    auto bullets = [](mywiki::CpPlace place) {
        QString s;
        mywiki::appendCpBullets(s, cpOf(0x1FB00), mywiki::CpSerializations::NO, place, withEgypI);
        return s;
    };
    // On the character page of U+1FB00 the label is plain and the value links a "po:" popup. In
    // the library place the label links to the block.
    const QString charPage = bullets(mywiki::CpPlace::CHAR_PAGE);
    EXPECT_TRUE(charPage.contains("<br>[Prop.Bullet.Computers]: <a class='popup' href='po:"));
    const QString libPage = bullets(mywiki::CpPlace::LIBRARY);
    EXPECT_TRUE(libPage.contains("<a href='pk:1FB00' class='popup'>[Prop.Bullet.Computers]</a>: "));
    // Outside that block the label always links
    bool found = false;
    // Scans U+2500 to U+25FF for a character that has old-computer data and a record; only the
    // first one found is checked.
    for (char32_t c = 0x2500; c < 0x2600 && !found; ++c) {
        if (uc::cpOldComps(c) && uc::cpsByCode[c]) {
            QString s;
            mywiki::appendCpBullets(s, cpOf(c), mywiki::CpSerializations::NO,
                                    mywiki::CpPlace::CHAR_PAGE, withEgypI);
            EXPECT_TRUE(s.contains("<a href='pk:1FB00' class='popup'>[Prop.Bullet.Computers]"));
            found = true;
        }
    }
    EXPECT_TRUE(found);
}

///// Input methods ////////////////////////////////////////////////////////////////////////////

namespace {

// Writes what the printer is told: "Alt155(us/we) Alt0233".
class RecordingPrinter final : public myalt::Printer
{
public:
    std::string s;
    // Only LIST mode opens a parenthesis, which endList closes. A bare combo stays like "Alt196".
    void startCombo(int code, char prefix, myalt::ComboMode mode) override
    {
        if (!s.empty())
            s += ' ';
        s += "Alt";
        // A zero prefix adds nothing; otherwise the prefix goes before the number, as in "Alt0233"
        // for the Windows code 0xE9.
        if (prefix)
            s += prefix;
        s += std::to_string(code);
        if (mode == myalt::ComboMode::LIST)
            s += '(';
    }
    void continueList(bool first, const uc::OneByteInfo& page) override
    {
        if (!first)
            s += '/';
        s += page.code;
    }
    void endList() override { s += ')'; }
};

// Builds input data from a common DOS code, a common Windows code and per-page codes for six DOS
// and seven Windows pages.
uc::InputMethods alt(uint8_t dosCommon, uint8_t winCommon, std::array<uint8_t, 6> dos,
                     std::array<uint8_t, 7> win)
{
    uc::InputMethods im;
    im.dosCommon = dosCommon;
    im.winCommon = winCommon;
    std::copy(dos.begin(), dos.end(), im.dos);
    std::copy(win.begin(), win.end(), im.win);
    return im;
}

} // namespace

TEST_F(Pages, AltCombinations)
{
    // Codes are given in hex and printed in decimal: 0xC4 → 196, 0x9C → 156, 0xA3 → 0163 and 0xE8
    // → 232.
    struct Case
    {
        uc::InputMethods im;
        const char* expected;
    } cases[] = {
        {alt(0, 0, {}, {}), ""},
        {alt(0xC4, 0, {0xC4, 0xC4, 0xC4, 0xC4, 0xC4, 0xC4}, {}), "Alt196"},
        {alt(0x9C, 0xA3, {0x9C, 0x9C, 0, 0x9C, 0x9C, 0x9C}, {}), "Alt156 Alt0163"},
        // a page that lacks the character (0) stays under the common code; one where the
        // common code gives another character (1) does not
        {alt(0xC4, 0, {0xC4, 0, 1, 0xC4, 0xC4, 0xC4}, {}), "Alt196(us/we/el/tr/sr)"},
        {alt(0xC4, 0x97, {0xC4, 1, 1, 0xC4, 0xC4, 0xC4}, {}), "Alt196(us/el/tr/sr) Alt0151"},
        {alt(0, 0, {0x9B, 0x9B, 0xE8, 0, 0, 0}, {}), "Alt155(us/we) Alt232(ru)"},
        {alt(0, 0, {0x82, 0x82, 0, 0, 0x82, 0}, {0xE9, 0xE9, 0, 0, 0xE9, 0xE9, 0}),
         "Alt130(us/we/tr) Alt0233(en/ce/tr/lt)"},
        {alt(0, 0xE9, {}, {}), "Alt0233"},
    };
    for (auto& c : cases) {
        RecordingPrinter p;
        // print drives the printer's callbacks, and the recorded string is compared whole.
        myalt::print(c.im, p);
        EXPECT_EQ(p.s, c.expected);
    }
}

TEST_F(Pages, AltCodesCompactAndPopup)
{
    // Each key cap is a midlight-background span with a 4pt no-break space on each side.
    const QString keyStart = q(u8"<span style='background-color:palette(midlight);'><span "
                               u8"style='font-size:4pt'>\u00A0</span>");
    const QString keyEnd = q(u8"<span style='font-size:4pt'>\u00A0</span></span>");
    auto cap = [&](const QString& x) { return keyStart + x + keyEnd; };

    QString s = "x";
    str::QSep sp(s, ", ");
    // Compact form: an Alt cap linking the altcode popup, "+", the code cap, then the page names
    // in parentheses, with the Windows code last. The first page group reads "us/west" here, while
    // the printer test records "us/we".
    mywiki::appendAltCodesSmall(
        sp, alt(0, 0, {0x9B, 0x9B, 0xE8, 0, 0, 0}, {0xE9, 0xE9, 0, 0, 0, 0, 0}));
    const QString altCap = cap("<a href='pt:altcode' class='popkey'>Alt</a>");
    EXPECT_EQ(s, "x" + altCap + "+" + cap("155") + " (us/west), " + altCap + "+" + cap("232") +
                     " (ru), " + altCap + "+" + cap("0233") + " (en/ce)");

    // The popup of a control without any data: the head line alone
    QString style;
    mywiki::appendStylesheet(style);
    EXPECT_EQ(mywiki::buildInputHtml(cpOf(0x01)), style + "<p><b>Typing U+0001</b>");

    // Keys
    std::u8string k;
    // appendKey shows "l" as ℓ on its cap, and a space with no key name as a cap reading "Space".
    mywiki::appendKey(k, u8"AltGr", 'l');
    EXPECT_EQ(q(k), cap("AltGr") + "+" + cap(q(u8"ℓ")));
    k.clear();
    mywiki::appendKey(k, {}, ' ');
    EXPECT_EQ(q(k), cap("Space"));
    uc::InputMethods im;
    // velmarKeys packs two keys, the low byte first: an apostrophe, then "e". With DEAD_KEY the
    // text ends in "twice".
    im.velmarKeys = '\'' | ('e' << 8);
    im.velmarFlags = uc::VelmarKey::DEAD_KEY;
    s.clear();
    mywiki::appendAltgrKey(s, im);
    EXPECT_EQ(s, cap("AltGr") + "+" + cap("'") + "&nbsp; " + cap("e") + " twice");
}

TEST_F(Pages, InputPopupAndBullet)
{
    // é: typed by Alt codes and on the Velmar layout; the page links its popup
    const auto im = uc::cpInputMethods(0xE9);
    ASSERT_TRUE(myalt::hasAltCodes(im));
    // U+00E9 has Alt codes, so the popup puts the Alt paragraph between its heading and the line
    // with the hex code and Alt+X.
    const QString popup = mywiki::buildInputHtml(cpOf(0xE9));
    EXPECT_TRUE(inOrder(popup, {"<p><b>Typing U+00E9</b>", "<p><a href='pt:altcode' class='popup'>",
                                "<p>E9, Alt+X"}));
    const QString page = charPage(0xE9);
    // The page's input bullet links the "pin:" popup by hex code, and Alt caps appear before the
    // HTML bullet.
    EXPECT_TRUE(inOrder(page, {"<a href='pin:E9' class='popup'>[Prop.Input.Bullet]</a>: ",
                               "class='popkey'>Alt</a>", "[Prop.Bullet.Html]"}));
    // Tab: the keys text in both
    EXPECT_TRUE(
        charPage(0x09).contains("<a href='pin:9' class='popup'>[Prop.Input.Bullet]</a>: also "));
    EXPECT_TRUE(mywiki::buildInputHtml(cpOf(0x09)).contains("<p>Keys: "));
}

///// Egyptian /////////////////////////////////////////////////////////////////////////////////

TEST_F(Pages, EgyptianDictionary)
{
    const auto dic = mywiki::getEgypDictionary();
    // Two calls return the same object, and its map sends the padded index A001 to U+13000.
    EXPECT_EQ(dic.get(), mywiki::getEgypDictionary().get()); // built once
    ASSERT_TRUE(dic->map.contains(u8"A001"));
    EXPECT_EQ(dic->map.at(u8"A001"), 0x13000u);
}

TEST_F(Pages, EgyptianTexts)
{
    // An apostrophe and a linked index: a click copies the whole description
    QString s;
    // The outer copy anchor contains the inner popup link, so the reader reports the outer href
    // first, carrying the whole description.
    mywiki::appendEgypParsed(s, u8"man's seat (A001), see HG A001, Q999", tinynull);
    auto anchors = readAnchors(s);
    ASSERT_FALSE(anchors.empty());
    EXPECT_EQ(anchors[0].href, "c:man's seat (A001), see HG A001, Q999");
    EXPECT_EQ(s.count("pc:13000"), 1) << s.toStdString(); // after "HG " and unknown: plain
    EXPECT_TRUE(s.contains(">A001</a>), see HG A001, Q999</a>"));

    // U+A7BD becomes U+012D where the font lacks it, shown and copied
    s.clear();
    mywiki::appendEgypCopyable(s, u8"\uA7BDw", withoutEgypI);
    anchors = readAnchors(s);
    ASSERT_EQ(anchors.size(), 1u);
    EXPECT_EQ(anchors[0].href, q(u8"c:\u012Dw"));
    EXPECT_EQ(anchors[0].text, q(u8"\u012Dw"));
    s.clear();
    mywiki::appendEgypParsed(s, u8"\uA7BD (A001)", withoutEgypI);
    EXPECT_EQ(readAnchors(s)[0].href, q(u8"c:\u012D (A001)"));
    s.clear();
    mywiki::appendEgypCopyable(s, u8"\uA7BDw", withEgypI);
    EXPECT_EQ(readAnchors(s)[0].text, q(u8"\uA7BDw"));

    // Equivalents: labels by index, fixed labels of format controls, codes of the rest
    s.clear();
    // Hex codes in brackets are zero-padded to four digits, so 0x41 shows as [0041] while E0000
    // keeps five.
    mywiki::appendEgypEquiv(s, U"\U00013000\U00013431\U00013001\u0041\U000E0000");
    EXPECT_EQ(s,
              "<a href='pc:13000' class='popup'>A001</a> <a href='pc:13431' class='popup'>[*]</a> "
              "<a href='pc:13001' class='popup'>A002</a> <a href='pc:41' class='popup'>[0041]</a> "
              "<a href='pc:E0000' class='popup'>[E0000]</a>");
}

TEST_F(Pages, EgyptianBullets)
{
    // Descriptions write indexes unpadded: "W54" is the sign keyed "W054"
    EXPECT_TRUE(charPage(0x13006).contains("(<a href='pc:14386' class='popup'>W54</a>)"));

    const QString page = charPage(0x13000);
    // The Egyptian bullet comes first, then the index bullet with the index as a copy link, then
    // the version bullet.
    EXPECT_TRUE(inOrder(page, {"<a href='pt:egyp' class='popup'>[Prop.Egyp.Bullet]</a>: ",
                               "[Prop.Egyp2.Ind]: <a href=\"c:A001\" class='altname' >A001</a>",
                               "[Prop.Bullet.Version]"}));
}

///// Versions /////////////////////////////////////////////////////////////////////////////////

namespace {

const uc::Version& ver(uc::EcVersion v)
{
    // The enum value is used directly as an index into versionInfo.
    return uc::versionInfo[static_cast<int>(v)];
}

} // namespace

TEST_F(Pages, FirstVersion)
{
    // The first version has no "new" counts or plus texts. Its totals link to a search by version,
    // "srq:v=1.1".
    const QString page = mywiki::buildHtml(ver(uc::EcVersion::V_1_1));
    EXPECT_TRUE(inOrder(page, {"<p><b>Unicode 1.1</b> (Jun 1993)<p>",
                               "[Version.Bullet.TotalChar]: ", "href='srq:v=1.1'",
                               "[Version.Bullet.TotalSc]: "}));
    for (auto absent : {"NewChar", "NewSc", "NewBlk", "Version.Bullet.Plus"})
        EXPECT_FALSE(page.contains(absent)) << absent;
}

TEST_F(Pages, VersionWithDisunification)
{
    // The disunification is a "··" sub-bullet under new scripts that names the source and target
    // scripts. Its note and the new-block table follow the totals.
    const QString page = mywiki::buildHtml(ver(uc::EcVersion::V_4_1));
    EXPECT_TRUE(
        inOrder(page, {"[Version.Bullet.NewChar]: ", "href='srq:v=4.1'", "[Version.Bullet.NewSc]: ",
                       "<br>··<a href='pt:unification' class='popup'>[Version.Bullet.Disun]</a>: "
                       "<a href='ps:Grek' class='popup' >Greek</a> → "
                       "<a href='ps:Copt' class='popup' >Coptic</a>",
                       "[Version.Bullet.TotalSc]", "<p>Coptic split from Greek",
                       "<p><b>[Prop.Head.NewBlk]</b><p><table border=0><tr><td>"}));
}

TEST_F(Pages, EmojiVersions)
{
    // An emoji-only row names the Unicode version before it
    QString s;
    mywiki::appendEmojiValue(s, ver(uc::EcVersion::E_13_1), ver(uc::EcVersion::V_13_0));
    EXPECT_TRUE(s.startsWith("<a class='popup' href='pv:e13.1'>13.1</a> ("));
    EXPECT_TRUE(s.endsWith(", after 13.0)"));

    // An emoji release on a date of its own: two name lines
    const auto& v8 = ver(uc::EcVersion::V_8_0);
    // Guards that the data gives 8.0 an emoji date of its own, which makes the page show a second
    // name line.
    ASSERT_NE(v8.emojiDate.year, 0);
    const QString page = mywiki::buildHtml(v8);
    EXPECT_TRUE(page.contains("<p><b>Unicode 8.0</b> (Jun 2015)<br><b>Emoji "));

    // Pair counters: one number, or both in the "plus" text
    bool sawPair = false;
    // Every version with a nonzero second gendered counter must show both numbers as copy links,
    // joined by "and" inside a nobr.
    for (const auto& v : uc::allVersions()) {
        if (v.stats.emoji.nGendered[1] == 0)
            continue;
        const QString p = mywiki::buildHtml(v);
        EXPECT_TRUE(
            p.contains(QRegularExpression("\\[Version.Bullet.NewZwjGender\\]: <nobr><a "
                                          "href=\"c:\\d+\" class='copy' >[\\d,]+</a> and "
                                          "<a href=\"c:\\d+\" class='copy' >[\\d,]+</a></nobr>")));
        sawPair = true;
    }
    EXPECT_TRUE(sawPair);
    // The emoji total on the 8.0 page is a copy link of digits.
    EXPECT_TRUE(
        page.contains(QRegularExpression("\\[Version.Bullet.TotalEm\\]: <a href=\"c:\\d+\"")));
}

TEST_F(Pages, NewBlocksInTwoColumns)
{
    int checked = 0;
    for (const auto& v : uc::allVersions()) {
        const auto& st = v.stats;
        const int nNew =
            st.nNewHani + st.nNewScripts + st.nNewOldScripts + st.nNewFormat + st.nNewOtherCommon;
        // Only versions with more than 15 new blocks, whose new and later-removed characters do
        // not make up the whole total, are expected to split the table.
        if (st.nNewBlocks <= 15 || st.nRemovedLater + nNew == st.nTotal)
            continue;
        const QString page = mywiki::buildHtml(v);
        const auto start = page.indexOf("<table border=0><tr><td>");
        const auto second = page.indexOf("<td>&nbsp;&nbsp;&nbsp;&nbsp;<td>");
        const auto end = page.indexOf("</table>");
        ASSERT_TRUE(start >= 0 && second > start && end > second) << v.techName();
        // The first column holds the larger half, rounded up: 17 new blocks give 9 links before
        // the column gap and 17 in all.
        EXPECT_EQ(page.mid(start, second - start).count("pk:"), (st.nNewBlocks + 1) / 2);
        EXPECT_EQ(page.mid(start, end - start).count("pk:"), st.nNewBlocks);
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

///// Scripts //////////////////////////////////////////////////////////////////////////////////

TEST_F(Pages, ScriptPages)
{
    const QString latn = mywiki::buildHtml(*uc::findScript("Latn"));
    // The headline carries the name, the character count and a search link. The bullets follow in
    // this order, ending with the plane, and then the description.
    EXPECT_TRUE(inOrder(latn, {"<p><nobr><b>Latin</b>: ", " characters", "href='srq:s=Latn'",
                               "</nobr></p><p>", "[Prop.Bullet.Type]", "[Prop.Bullet.Dir]",
                               "[Prop.Bullet.Langs]", "[Prop.Bullet.Appear]",
                               "<a href='pt:status' class='popup'>[Prop.Bullet.Condition]</a>",
                               "[Prop.Bullet.Version]", "pv:1.1", "[Prop.Bullet.Plane]: basic</p>",
                               "Latin script text"}));
    EXPECT_FALSE(latn.contains("ps:Latn")); // its own link is plain text
    EXPECT_TRUE(latn.contains("ps:Grek"));

    const QString hira = mywiki::buildHtml(*uc::findScript("Hira"));
    // The Hiragana page links hentaigana to its own script popup.
    EXPECT_TRUE(hira.contains("<a href='ps:Hent' class='popup'>hentaigana</a>"));

    // A pseudo-script: the headline and the description only
    const QString sym = mywiki::buildHtml(*uc::findScript("ZSYM"));
    EXPECT_TRUE(sym.contains("</nobr></p>"));
    EXPECT_FALSE(sym.contains("Prop.Bullet"));
}

TEST_F(Pages, OneSpeakerCount)
{
    // Greek's languages text has its own count; Latin's gets one added
    auto langsBullet = [](const char* id) {
        QString s;
        mywiki::appendHtml(s, *uc::findScript(id), false);
        const auto from = s.indexOf("[Prop.Bullet.Langs]");
        const auto to = s.indexOf("<br>", from);
        return s.mid(from, to - from);
    };
    const QString grek = langsBullet("Grek");
    EXPECT_EQ(grek.count("speakers"), 1) << grek.toStdString();
    const QString latn = langsBullet("Latn");
    EXPECT_EQ(latn.count("speakers"), 1) << latn.toStdString();
    // The added count goes in italics, in parentheses, after the fixture's language text.
    EXPECT_TRUE(latn.startsWith("[Prop.Bullet.Langs]: many languages <i>(")) << latn.toStdString();
    EXPECT_FALSE(langsBullet("Grek").contains("Prop.Bullet.Version")); // not a page
}

///// Screenshots //////////////////////////////////////////////////////////////////////////////

TEST_F(Pages, Screenshots)
{
    // Images go to a directory set by the build, which is created if it is missing.
    const auto dir = std::filesystem::path(GLYPHARY_SCREENSHOT_DIR);
    std::filesystem::create_directories(dir);
    // Dark mode is forced globally and switched off again after the loop, so later tests render in
    // light mode.
    for (bool isDark : {false, true}) {
        if (isDark)
            dark::forceOn();
        else
            dark::forceOff();
        for (char32_t c : {U'A', U'\U0001DA6D'}) {
            QTextBrowser browser;
            // A fixed 520×760 size keeps the saved images the same size from run to run.
            browser.resize(520, 760);
            browser.setHtml(charPage(c));
            const QImage image = browser.grab().toImage();
            char name[64];
            // Hex takes at least four digits, giving names like charpage_0041_light.png and
            // charpage_1DA6D_dark.png.
            std::snprintf(name, sizeof(name), "charpage_%04X_%s.png", unsigned(c),
                          isDark ? "dark" : "light");
            EXPECT_TRUE(image.save(QString::fromStdString((dir / name).string())));
        }
    }
    dark::forceOff();
}
