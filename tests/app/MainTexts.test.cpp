/*
 * Tests the About text expander, the main window's geometry helpers, its debug message boxes, the
 * language list model and the generated terms page. The local dictionary helper turns a map into a
 * lookup that puts a missing key in brackets, so an unresolved key shows up in the output. The
 * Texts fixture derives from EnglishLoaded; TermsPage checks the page's headings and links against
 * uc::sortedTerms.
 */
#include "app/MainTexts.h"

#include "EnglishLoaded.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>

namespace {

// std::less<> lets find take the string_view as is; a missing key comes back bracketed, so
// "About.Missing" gives "[About.Missing]".
about::Lookup dictionary(std::map<std::string, QString, std::less<>> texts)
{
    return [texts = std::move(texts)](std::string_view key) {
        auto it = texts.find(key);
        return it == texts.end() ? "[" + QString::fromUtf8(key.data(), key.size()) + "]"
                                 : it->second;
    };
}

} // namespace

TEST(About, Placeholders)
{
    // Self and Ping/Pong never resolve, and Open leaves an unclosed "{#" that the text after it
    // can complete.
    const auto dic = dictionary({{"About.A", "alpha"},
                                 {"About.B", "<{#A}>"},
                                 {"About.Self", "x{#Self}"},
                                 {"About.Ping", "{#Pong}"},
                                 {"About.Pong", "{#Ping}"},
                                 {"About.Open", "{#"}});
    struct Case
    {
        const char* text;
        const char* expected;
        const char* why;
    };
    const Case cases[]{
        {"a {#A} b {#A}", "a alpha b alpha", "every placeholder"},
        {"{#B}", "<alpha>", "inserted texts are expanded in turn"},
        {"{#Missing}", "[About.Missing]", "missing key in brackets"},
        {"x {#A", "x {#A", "unclosed: rest unchanged"},
        {"{#A} } {#", "alpha } {#", "a lone brace and an unclosed one"},
        {"} {#A}", "} alpha", "a brace before the placeholder"},
        {"{#Open}A}", "alpha", "the closing brace may come after an insertion"},
        {"no placeholders", "no placeholders", ""},
    };
    // Each failure prints the case's reason.
    for (const auto& c : cases)
        EXPECT_EQ(about::expandPlaceholders(c.text, dic), c.expected) << c.why;

    // Texts leading back to themselves end after the bound, the rest left as written
    const QString self = about::expandPlaceholders("{#Self}", dic);
    // Each expansion of Self adds one "x", so the count of x's equals the bound and one
    // placeholder stays unexpanded.
    EXPECT_EQ(self.count('x'), about::MAX_REPLACEMENTS);
    EXPECT_TRUE(self.endsWith("{#Self}"));
    // With a bound of 7, Ping and Pong alternate: an odd number of swaps leaves "{#Pong}".
    EXPECT_EQ(about::expandPlaceholders("{#Ping}!", dic, 7), "{#Pong}!");

    // The page is a style block colouring links with the given colour, followed by the expanded
    // text.
    const QString page = about::buildPage("<p>{#A}</p>", dic, "#123456");
    EXPECT_TRUE(page.startsWith("<style>a { text-decoration: none; color: #123456; }</style>"));
    EXPECT_TRUE(page.endsWith("<p>alpha</p>"));
}

TEST(MainServices, Geometry)
{
    // The size is 7 × n / 3, never below 36: 15 gives 35, raised to 36, and 16 gives 37.
    EXPECT_EQ(pixSizeFor(15), 36) << "7 × 15 = 105";
    EXPECT_EQ(pixSizeFor(16), 37) << "112 / 3";
    EXPECT_EQ(pixSizeFor(1), 36);
    // Widths go to the nearest multiple of 4, halves rounding up: 6 becomes 8, 22 becomes 24, 5
    // becomes 4.
    const std::pair<int, int> widths[]{{5, 4}, {6, 8}, {7, 8}, {8, 8}, {21, 20}, {22, 24}};
    for (auto [in, out] : widths)
        EXPECT_EQ(roundedHeaderWidth(in), out) << in;

    const QRect viewport(0, 0, 200, 101);
    EXPECT_EQ(copiedRect(QRect(10, 10, 40, 40), viewport), QRect(10, 10, 40, 40));
    EXPECT_EQ(copiedRect(QRect(180, 90, 40, 40), viewport), QRect(180, 90, 20, 11))
        << "clipped by the viewport";
    // The centre of a 200 × 101 viewport is (199 / 2, 100 / 2) = (99, 50).
    EXPECT_EQ(copiedRect(QRect(10, 300, 40, 40), viewport), QRect(99, 50, 0, 0))
        << "out of sight: the centre";
}

TEST(MainServices, DebugBoxes)
{
    EXPECT_EQ(blockNumbersBox(true).title, "Block numbers");
    EXPECT_EQ(blockNumbersBox(true).text, "Block numbers ON.");
    EXPECT_EQ(blockNumbersBox(false).text, "Block numbers OFF.");
    EXPECT_EQ(sortingTelltalesBox(true).title, "Debug");
    EXPECT_EQ(sortingTelltalesBox(false).text, "Sorting telltales OFF");
}

class Texts : public EnglishLoaded
{
};

TEST_F(Texts, LanguageList)
{
    LangModel model;
    ASSERT_EQ(model.rowCount(), int(loc::allLangs.size()));
    EXPECT_EQ(model.columnCount(), 1);
    const int english = loc::allLangs.byPtr(loc::currLang);
    // When the native and international names are the same, the name appears once and there is no
    // tooltip.
    EXPECT_EQ(model.data(model.index(english, 0), Qt::DisplayRole).toString(), "English")
        << "equal names listed once";
    EXPECT_FALSE(model.data(model.index(english, 0), Qt::ToolTipRole).isValid());

    loc::Lang other;
    other.native = u8"Deutsch";
    other.international = u8"German";
    // The pointer is released before pop_back so the vector never deletes the stack object.
    loc::allLangs.push_back(std::unique_ptr<loc::Lang>(&other));
    EXPECT_EQ(model.data(model.index(model.rowCount() - 1, 0), Qt::DisplayRole).toString(),
              "German / Deutsch");
    loc::allLangs.back().release();
    loc::allLangs.pop_back();
    // A row past the end gives an invalid value.
    EXPECT_FALSE(model.data(model.index(model.rowCount(), 0), Qt::DisplayRole).isValid());
}

TEST_F(Texts, TermsPage)
{
    const QString html = terms::buildHtml();
    // On failure, prints 80 characters from the first bracket.
    EXPECT_FALSE(html.contains("["))
        << "every key found: " << html.mid(html.indexOf("["), 80).toStdString();

    // One heading per run of a category, then the versions
    int nRuns = 0;
    auto last = uc::EcTermCat::NN;
    int nListed = 0;
    // Counts runs of equal categories among the listed terms; hidden terms must have no link.
    for (const uc::Term* t : uc::sortedTerms) {
        if (t->ecCat == uc::EcTermCat::HIDDEN) {
            EXPECT_FALSE(html.contains(QString("'pt:%1'").arg(t->key.data()))) << t->key;
            continue;
        }
        ++nListed;
        if (t->ecCat != last)
            ++nRuns;
        last = t->ecCat;
    }
    // One heading per run, plus one for the versions.
    EXPECT_EQ(html.count("<h1>"), nRuns + 1);
    EXPECT_EQ(html.count("href='pt:"), nListed);

    const auto versions = html.mid(html.lastIndexOf("</h1>"));
    const QRegularExpression item("(<p>|&nbsp;· )?<b><a class='popup' href='pv:([^']+)'>");
    int i = 0;
    for (auto it = item.globalMatch(versions); it.hasNext(); ++i) {
        const auto m = it.next();
        const QString sep = m.captured(1);
        // Versions start a new paragraph every tenth item; otherwise they are joined by a
        // non-breaking space and a dot.
        if (i == 0)
            EXPECT_EQ(sep, "<p>") << "the first follows the heading's paragraph";
        else if (i % 10 == 0)
            EXPECT_EQ(sep, "<p>") << i;
        else
            EXPECT_EQ(sep, "&nbsp;· ") << i;
    }
    // More than ten items, so at least one paragraph break is checked.
    EXPECT_GT(i, 10);
}
