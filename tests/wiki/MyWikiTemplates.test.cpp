/*
 * Renders wiki templates through mywiki::append in inline mode with the default context and
 * compares the HTML with expected text. The TablesLang fixture completes the database and makes
 * the language "Tables" active, so names and counts are fixed. ExactOutput covers templates
 * without parameters, case-sensitive names, escaping, numbers, keys, versions and plane shares.
 * The other tests check that a language's own template wins over the built-in one and that printed
 * counts agree with the tables. They also check the layout of the legacy computer table and the
 * line break class table.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "TablesLang.h"
#include "uc/UcOldInput.h"
#include "skin/Skin.h"

namespace {

// A fresh QString for each call, so every render is compared on its own and earlier output never
// leaks into it.
QString render(std::u8string_view text)
{
    QString r;
    mywiki::append(r, text, mywiki::DEFAULT_CONTEXT, wiki::Mode::INLINE);
    return r;
}

// Wrappers written around each key name by the key templates; {{k}} joins several wrapped keys
// with "+".
const QString KS = qs(mywiki::KEY_START), KE = qs(mywiki::KEY_END);
// The percent sign is preceded by a no-break space in a 3pt span; the number comes before it.
const QString PERCENT = QString::fromUtf8("<span style='font-size:3pt'>\u00A0</span>%");

using Templates = TablesLang;

} // namespace

TEST_F(Templates, ExactOutput)
{
    struct Case
    {
        std::u8string_view text;
        QString expected;
    } cases[] = {
        // without their parameter these print their names
        {u8"{{n}}", "n"},
        {u8"{{h}}", "h"},
        {u8"{{sm}}", "sm"},
        {u8"{{funky}}", "funky"},
        {u8"{{k}}", "k"},
        {u8"{{em}}", "<font size='+2' face='Noto Color Emoji,Noto Sans Symbols,Noto Sans "
                     "Symbols2'></font>"},
        {u8"{{t}}", qs(u8"<span class='tr'>⌈</span><span class='tr'>⌋</span>")},
        {u8"{{t|ka}}", qs(u8"<span class='tr'>⌈</span>ka<span class='tr'>⌋</span>")},
        // names are case-sensitive; a snippet is markup
        {u8"{{Albanian}}", "<i>Albanian</i> snippet"},
        {u8"{{albanian}}", "albanian"},
        {u8"{{x<y}}", "x&lt;y"},
        {u8"{{_}}", QString(QChar(0x00A0))},
        {u8"{{%|5}}", "5" + PERCENT},
        {u8"{{n|1234567}}", "1<sub>&nbsp;</sub>234<sub>&nbsp;</sub>567"},
        {u8"{{n|1234}}", "1234"},
        {u8"{{h|10FFFF}}", "10<sub>&nbsp;</sub>FFFF"},
        {u8"{{kb|A}}", KS + "<b>A</b>" + KE},
        {u8"{{k|Ctrl|[[pt:altcode|Alt]]}}",
         KS + "Ctrl" + KE + "+" + KS + "<a class=popup href='pt:altcode'>Alt</a>" + KE},
        {u8"{{warn|x}}", QString("<b style='") + styleMisrender() + "'>x</b>"},
        {u8"{{yantarc}} {{ypembrok}} {{yvesku}}", "2026 2025 2026"},
        // the latest version, as an ordinal where the language has the channel
        {u8"{{version}}", "18.0"},
        {u8"{{version|v}}", "18th"},
        {u8"{{version|zz}}", "18.0"},
        {u8"{{vkhmer|v}} {{vtrap}}", "18th 18"},
        // share of a plane covered by blocks: 368 places of plane 14
        {u8"{{plane%|14}}", "1" + PERCENT},
        {u8"{{plane%|17}}", "0" + PERCENT},
        {u8"{{plane%|18}}", "PLANE%???"},
        {u8"{{plane%}}", "PLANE%???"},
        {u8"{{plane%|x2}}", "PLANE%???"},
    };
    // The u8 text is copied into a std::string so that gtest can print it on failure.
    for (auto& c : cases)
        EXPECT_EQ(render(c.text), c.expected) << std::string(c.text.begin(), c.text.end());

    // Characters after the digits are ignored, so "2x" renders like "2", while "x2", which starts
    // with a letter, gives the error text in the cases above.
    EXPECT_EQ(render(u8"{{plane%|2x}}"), render(u8"{{plane%|2}}"));
    EXPECT_NE(render(u8"{{plane%|0}}"), "100" + PERCENT); // plane 0 has places in no block
}

TEST_F(Templates, LanguageTemplateWins)
{
    // "Spaced" has its own n template, so the language's text replaces the built-in number
    // formatting.
    activateWikiLang("Spaced");
    EXPECT_EQ(render(u8"{{n|5}}"), "''x''"); // inserted as it stands, not rendered
    // Back in "Tables", the built-in n prints the number again, so the override lasts only while
    // "Spaced" is active.
    activateWikiLang("Tables");
    EXPECT_EQ(render(u8"{{n|5}}"), "5");
}

TEST_F(Templates, CountsAgreeWithTables)
{
    auto& nf = loc::active::numfmt;
    // The dense minimum is global, so it is saved here and put back before the other checks.
    const auto oldDense = nf.thouMinLengthDense;
    // 172873 has six digits: with minimum 6 {{nchars}} groups it, and with 7 it stays whole, so
    // the template follows the DENSE minimum.
    nf.thouMinLengthDense = 6;
    EXPECT_EQ(render(u8"{{nchars}}"), "172<sub>&nbsp;</sub>873");
    nf.thouMinLengthDense = 7;
    EXPECT_EQ(render(u8"{{nchars}}"), "172873");
    nf.thouMinLengthDense = oldDense;

    size_t nRecords = 0;
    auto latest = uc::EcVersion::NONE;
    // Counts the non-null records of cpsByCode and the highest ecVersion among them; these must
    // match what {{nchars}} and {{version}} print.
    for (auto cp : uc::cpsByCode) {
        if (cp) {
            ++nRecords;
            latest = std::max(latest, cp->ecVersion);
        }
    }
    EXPECT_EQ(nRecords, 172873u);
    EXPECT_EQ(uc::versionInfo[static_cast<int>(latest)].locName(), u8"18.0");

    // Egyptian counts: the count and a search for the class
    const QString core = render(u8"{{hcore}}");
    // The {{hcore}} text starts with the count egypByReliability[2], formatted as a normal number,
    // then two no-break spaces; the search link comes after.
    EXPECT_TRUE(
        core.startsWith(qs(mywiki::formatNum(unsigned(uc::egypByReliability[2]),
                                             mywiki::Subf::NORMAL, mywiki::NumPlace::HTML)) +
                        "&nbsp;&nbsp;"))
        << core;
    EXPECT_TRUE(core.contains("<a href='srq:E=2' class='query'")) << core;
    EXPECT_TRUE(core.endsWith(">&#57354;</a>")) << core;

    // The separators are removed so toInt can parse the number. It must be the plane-14 record
    // count rounded up to a multiple of 100: divisible by 100, at least n14 and below n14 + 100.
    const QString approx = render(u8"{{approx14}}").remove("<sub>&nbsp;</sub>");
    const int n14 = uc::planeInfo[14].nRecords;
    EXPECT_EQ(approx.toInt() % 100, 0);
    EXPECT_GE(approx.toInt(), n14);
    EXPECT_LT(approx.toInt() - n14, 100);
}

TEST_F(Templates, LegacyComputers)
{
    const QString s = render(u8"{{LegacyComps}}");
    // Each version with computers opens a paragraph; the groups go up by version.
    const auto year11 = uc::versionInfo[int(uc::EcVersion::V_1_1)].date.year;
    EXPECT_TRUE(s.startsWith(QString("<p>Since <a href='pv:1.1' class='popup'>1.1</a>, %1:"
                                     "<table><tr><td><a href='po:")
                                 .arg(year11)))
        << s.left(200);
    // The IBM link comes before the second version link, so it sits in the group of 1.1.
    EXPECT_LT(s.indexOf("href='po:Ibm'"), s.indexOf("href='pv:", s.indexOf("href='pv:") + 1))
        << "IBM PC is of 1.1";

    // The number of computers of version 16.0 fixes the size of that group's table; more than two
    // are needed for the column checks below.
    size_t nInGroup16 = 0;
    for (auto& comp : uc::old::allInfo())
        nInGroup16 += (comp.ecVersion == uc::EcVersion::V_16_0);
    ASSERT_GT(nInGroup16, 2u);
    const auto start = s.indexOf("href='pv:16.0'");
    const auto end = s.indexOf("</table>", start);
    ASSERT_GT(start, 0);
    const QString group = s.mid(start, end - start);
    // Two columns, so rows are rounded up: five computers give three rows.
    const auto nRows = (nInGroup16 + 1) / 2;
    EXPECT_EQ(size_t(group.count("<tr>")), nRows);
    EXPECT_EQ(size_t(group.count("href='po:")), nInGroup16);
    // the first half fills the left column: row 0 holds the first computer and the one after
    // the half
    std::vector<std::string_view> keys;
    for (auto& comp : uc::old::allInfo())
        if (comp.ecVersion == uc::EcVersion::V_16_0)
            keys.push_back(comp.key);
    const QString row0 = QString("<tr><td><a href='po:%1' class='popup'>")
                             .arg(QString::fromLatin1(keys[0].data(), keys[0].size()));
    EXPECT_TRUE(group.contains(row0));
    // The left column holds keys[0] to keys[nRows-1] and the right one the rest. So keys[nRows]
    // shares row 0 and appears before keys[1] in row 1. With five computers the rows pair 0 with
    // 3, 1 with 4, and 2 with an empty cell.
    EXPECT_LT(group.indexOf(QString("po:%1'").arg(keys[nRows].data(), keys[nRows].size())),
              group.indexOf(QString("po:%1'").arg(keys[1].data(), keys[1].size())));
    // An odd count leaves the last right cell with only a no-break space.
    EXPECT_EQ(group.endsWith("&nbsp;"), nInGroup16 % 2 == 1);
}

TEST_F(Templates, LineBreakClasses)
{
    const QString s = render(u8"{{LineBreakTypes}}");
    EXPECT_TRUE(s.startsWith(
        qs(u8"<table border=0><tr><td><a class='popup' href='pl:BK'>Mandatory\u00A0break</a>")));
    EXPECT_TRUE(s.endsWith("</table>"));
    // 44 classes fall into two columns of 22, and each column has 21 line breaks between its
    // links, so 42 in all.
    EXPECT_EQ(s.count("<a class='popup' href='pl:"), 44);
    EXPECT_EQ(s.count("<br>"), 42);
    // the second column starts at the 23rd class, without a line break
    const QString second =
        QString("<td>&nbsp;&nbsp;&nbsp;<td><a class='popup' href='pl:%1'>")
            .arg(QString::fromLatin1(uc::breakInfo[22].id.data(), uc::breakInfo[22].id.size()));
    EXPECT_TRUE(s.contains(second)) << s;
    EXPECT_FALSE(s.contains("href='pl:UNK'")); // the table's last row is left out
}
