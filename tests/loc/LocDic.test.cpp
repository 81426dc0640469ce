/*
 * Tests loc::Dic and loc::Text. It covers loading INI files with sections, escapes and blank
 * handling, and bracketed entries made for missing keys. It also covers what failed loads leave
 * behind and the cutting of oversized texts. Finally it checks Text::arg, which fills numbered
 * placeholders and plural items under whichever locale is active at the call.
 */
#include "loc/LocDic.h"

#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

// Copies each char8_t unit into a char unchanged, so the UTF-8 bytes can be compared with plain
// string literals.
std::string narrow(std::u8string_view s)
{
    return std::string(s.begin(), s.end());
}

// GLYPHARY_TEST_FIXTURES must be a string literal, since the path is joined to it by literal
// concatenation.
const std::filesystem::path FIXTURE = GLYPHARY_TEST_FIXTURES "/loc/lang.ini";

// Gives FEW below 5 and OTHER from 5 up. The built-in rule never gives FEW, so only this rule
// reaches a few item.
struct FixedRule : loc::PluralRule
{
    loc::Plural ofUint(uint64_t n) const override
    {
        return n < 5 ? loc::Plural::FEW : loc::Plural::OTHER;
    }
};
// A locale that answers with FixedRule; it is installed as activeFmtLocale only for the duration
// of one call.
struct FewLocale : loc::Locale
{
    FixedRule rule;
    const loc::PluralRule& cardinalRule() const override { return rule; }
};

} // namespace

TEST(LocDic, readsLangIni)
{
    loc::Dic d;
    ASSERT_TRUE(loc::loadIni(d, FIXTURE));
    // Keys are the section name, a dot and the key. Blanks inside section and key names are kept,
    // as the " Odd " entries show.
    const std::pair<std::string_view, std::string_view> expected[] = {
        {"Lone", "before any section"},
        {"Main.Favs", "Favourites"}, // CR dropped, first of two wins
        {"Main.Spaced", " value with blanks "},
        {"Main.Hint", "one\ntwo"},
        {"Main.Path", "a\\b"},
        {"Main.Sp", " "},
        {"Main.Esc", "a\tb\ncqd"},
        {"Main.Empty", ""},
        {"Main.Eq", "a=b"},
        {"Main.Hash", "b # c"},
        {"Main.After", "still in Main"}, // broken section lines keep the prefix
        {"Search.NotFound", "Nothing found"},
        {" Odd .Key", "odd"},
        {" Odd .Last", "no line end\r"}, // a CR without LF stays
    };
    // Every entry read from the file must carry STATE_FILE, unlike the STATE_MISSING of an entry
    // made by get.
    for (auto [key, text] : expected) {
        auto entry = d.getIf(key);
        ASSERT_NE(entry, nullptr) << key;
        EXPECT_EQ(narrow(entry->text), text) << key;
        EXPECT_EQ(entry->state, loc::Text::STATE_FILE) << key;
    }
    // Comparing the size with the table proves that no other line produced an entry.
    EXPECT_EQ(d.size(), std::size(expected)) << "comments, '=value' and 'novalue' add nothing";
    EXPECT_EQ(narrow(d.get("Main.Empty").text), "") << "an empty text is no missing key";
}

TEST(LocDic, missingKeyIsBracketedOnceUntilNextLoad)
{
    loc::Dic d;
    ASSERT_TRUE(loc::loadIni(d, FIXTURE));
    // get on an absent key inserts a bracketed entry and returns it; getIf afterwards finds that
    // very object.
    auto& entry = d.get("Foo.Bar");
    EXPECT_EQ(narrow(entry.text), "[Foo.Bar]");
    EXPECT_EQ(entry.state, loc::Text::STATE_MISSING);
    EXPECT_EQ(d.getIf("Foo.Bar"), &entry);

    // Views into the text must survive later look-ups and insertions.
    const std::u8string_view view = entry.text;
    // A thousand insertions give the container reason to grow. The checks then show that the entry
    // and its text buffer kept their addresses.
    for (int i = 0; i < 1000; ++i)
        d.get("Other." + std::to_string(i));
    EXPECT_EQ(&d.get("Foo.Bar"), &entry);
    EXPECT_EQ(d.get("Foo.Bar").text.data(), view.data());
    EXPECT_EQ(narrow(view), "[Foo.Bar]");

    // A second load replaces the contents, so the entry that get created is dropped.
    ASSERT_TRUE(loc::loadIni(d, FIXTURE));
    EXPECT_EQ(d.getIf("Foo.Bar"), nullptr);
}

TEST(LocDic, loadFailuresLeaveItEmpty)
{
    loc::Dic d;
    d.add("A", u8"x");
    // Each failing load returns false and also empties the dictionary, so the entry added just
    // before is gone.
    EXPECT_FALSE(loc::loadIni(d, {}));
    EXPECT_EQ(d.size(), 0u);
    d.add("A", u8"x");
    EXPECT_FALSE(loc::loadIni(d, GLYPHARY_TEST_FIXTURES "/loc/no-such.ini"));
    EXPECT_EQ(d.size(), 0u);
    // A folder opens, but cannot be read: a debug path of "." must fall back, not blank all texts.
    d.add("A", u8"x");
    EXPECT_FALSE(loc::loadIni(d, GLYPHARY_TEST_FIXTURES "/loc"));
    EXPECT_EQ(d.size(), 0u);

    // A file holding only a comment still counts as a successful load: true, with an empty
    // dictionary.
    const auto empty = std::filesystem::path(testing::TempDir()) / "empty.ini";
    std::ofstream(empty) << "# only a comment\n";
    d.add("A", u8"x");
    EXPECT_TRUE(loc::loadIni(d, empty));
    EXPECT_EQ(d.size(), 0u);
    std::filesystem::remove(empty);
}

TEST(LocText, argFillsUnderCurrentRule)
{
    loc::Dic d;
    d.add("Found", u8"Found {1}");
    // Items may appear in any order. Under the built-in rule 1 picks one and 3 picks many.
    d.add("Chars", u8"{1|one=# character|many=# characters|few=# chars}");
    d.add("Two", u8"{1} {2}");
    d.add("Ru", u8"{1} ж {2}");
    auto& found = d.get("Found");
    EXPECT_EQ(narrow(found.arg(12)), "Found 12");
    EXPECT_EQ(narrow(found.text), "Found {1}") << "the entry stays";

    auto& chars = d.get("Chars");
    EXPECT_EQ(narrow(chars.arg(1)), "1 character") << "built-in rule before any language";
    EXPECT_EQ(narrow(chars.arg(3ull)), "3 characters");
    // A preformed argument supplies the text that replaces # and the number that picks the item:
    // 1234 picks many.
    EXPECT_EQ(narrow(chars.arg(loc::PreformN<char8_t, unsigned>{u8"1 234", 1234})),
              "1 234 characters");
    const FewLocale few;
    // activeFmtLocale is global and read at each arg call. It is restored so later calls see the
    // built-in rule again.
    loc::activeFmtLocale = &few;
    EXPECT_EQ(narrow(chars.arg(3)), "3 chars") << "the rule current at the call";
    loc::activeFmtLocale = &loc::DefaultLocale::INST;

    auto& two = d.get("Two");
    // The empty tuple takes no placeholder number, so u8"b" goes to {2}.
    EXPECT_EQ(narrow(two.arg(u8"a", std::tuple<>{}, u8"b")), "a b") << "a tuple takes no number";
    EXPECT_EQ(narrow(two.arg(u8"a\0c", found)), "a Found {1}") << "literal cut at NUL; Text";
    EXPECT_EQ(narrow(two.arg(static_cast<unsigned char>(65), short{-2})), "65 -2");
    EXPECT_EQ(narrow(two.arg(std::u8string(u8"x"))), "x {2}");

    // A missing key's bracketed text has no placeholders, so the arguments change nothing.
    EXPECT_EQ(narrow(d.get("No.Key").arg(1, 2)), "[No.Key]");
    // argQ returns the filled UTF-8 text as a QString.
    EXPECT_EQ(d.get("Ru").argQ(std::u8string_view(u8"я"), 5), QString::fromUtf8("я ж 5"));
}

// The program's texts come as they are: a missing key bracketed, a format string unfilled; a
// text without placeholders (the system-font view's titles) reads as argQ() gives it.
TEST(LocText, textsOfTheCurrentLanguage)
{
    // Loads into the global loc::dic, which the test clears at its end.
    ASSERT_TRUE(loc::loadIni(loc::dic, GLYPHARY_TEST_FIXTURES "/../../Languages/English/lang.ini"));
    const std::pair<std::string_view, QString> cases[] = {
        {"Prop.Os.Style", QString::fromUtf8("Your system’s fonts")},
        {"Prop.Os.NonChar", "Noncharacter"},
        {"No.Such.Key", "[No.Such.Key]"},
    };
    for (const auto& [key, expected] : cases) {
        EXPECT_EQ(loc::textQ(key), expected) << key;
        // textQ of a text with no placeholders equals argQ with no arguments.
        EXPECT_EQ(loc::textQ(key), loc::dic.get(key).argQ()) << key;
        // text returns a reference to the dictionary entry's own text, not a copy.
        EXPECT_EQ(&loc::text(key), &loc::dic.get(key).text) << key;
    }
    for (auto key : {"Prop.Os.Invisible", "Prop.Os.Tofu", "Prop.Os.Empty"})
        EXPECT_EQ(loc::textQ(key), loc::dic.get(key).argQ()) << key;

    loc::dic.add("T.Format", u8"{1|one=# file|many=# files}");
    // textQ returns a format text unfilled, with braces and items as written.
    EXPECT_EQ(loc::textQ("T.Format"), "{1|one=# file|many=# files}");
    loc::dic.clear();
}

TEST(LocDic, hugeTextsAreCutAtACharacter)
{
    constexpr size_t MAX = loc::MAX_TEXT_SIZE;
    const std::string exact(MAX, 'x');
    // "é" is two bytes: the limit falls inside the last one that would fit
    std::string wide = "a";
    while (wide.size() <= MAX)
        wide += "\xC3\xA9";
    const auto ini = std::filesystem::path(testing::TempDir()) / "huge.ini";
    // Huge is 10 MiB of 'h'. In Escaped, the \n escape after MAX 'e's becomes one more character.
    std::ofstream(ini, std::ios::binary)
        << "[S]\nExact=" << exact << "\nHuge=" << std::string(10 << 20, 'h') << "\nWide=" << wide
        << "\nEscaped=" << std::string(MAX, 'e') << "\\n\nAfter=fine\n";

    loc::Dic d;
    // Cut texts are reported on stderr, which is captured to check which keys were reported.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(loc::loadIni(d, ini));
    const std::string log = testing::internal::GetCapturedStderr();
    std::filesystem::remove(ini);

    struct Case
    {
        const char* key;
        std::string text;
        bool isCut;
    } cases[] = {
        {"S.Exact", exact, false},
        {"S.Huge", std::string(MAX, 'h'), true},
        {"S.Wide", wide.substr(0, MAX - 1), true},
        {"S.Escaped", std::string(MAX, 'e'), true}, // the escape made the text one too long
        {"S.After", "fine", false},
    };
    for (const auto& c : cases) {
        auto entry = d.getIf(c.key);
        ASSERT_NE(entry, nullptr) << c.key;
        EXPECT_EQ(entry->text.size(), c.text.size()) << c.key;
        EXPECT_TRUE(narrow(entry->text) == c.text) << c.key;
        const auto line = std::string("the text of ") + c.key + " is cut";
        EXPECT_EQ(log.find(line) != std::string::npos, c.isCut) << c.key << "\n" << log;
    }
    // Three texts are cut, so exactly three log lines are expected; the texts that fit log
    // nothing.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3) << log;
}
