/*
 * Tests the string helpers in the str and lat namespaces: trimming, splitting, replacing,
 * concatenation, ASCII-only case tests and comparison, sign-list index recognition, and case
 * mapping that must not depend on the C locale. Most tests run tables of cases and stream the
 * input text into each failure message. The locale test changes the process-wide locale and the
 * LC_ALL environment variable, and puts both back before it asserts anything.
 */
#include "core/u_Strings.h"

#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

using namespace std::string_view_literals;

namespace {

using Pieces = std::vector<std::string_view>;

// Each piece is trimmed. skipping is the result with empty pieces dropped, and keeping is the
// result with them kept.
struct SplitCase
{
    std::string_view text;
    std::string_view separator;
    Pieces skipping, keeping;
};

// For example, "a, ,b" splits into "a", " " and "b", and the middle piece trims to empty. A blank
// or empty text gives no pieces even when empties are kept, but a lone "," gives two empty pieces.
const SplitCase splitCases[] = {
    {"a, ,b", ",", {"a", "b"}, {"a", "", "b"}},
    {",", ",", {}, {"", ""}},
    {"  ", ",", {}, {}},
    {"", ",", {}, {}},
    {" a | b ", "|", {"a", "b"}, {"a", "b"}},
    {"a,", ",", {"a"}, {"a", ""}},
    {"\ta\r\n,\x01 b", ",", {"a", "b"}, {"a", "b"}},
    {"x--y--z", "--", {"x", "y", "z"}, {"x", "y", "z"}},
    {"  x--y", "--", {"x", "y"}, {"x", "y"}},
    {"x---y", "--", {"x", "-y"}, {"x", "-y"}}, // matches do not overlap
    {" x--y ", "", {"x--y"}, {"x--y"}},        // an empty separator does not split
};

} // namespace

TEST(Strings, TrimByControlAndSpace)
{
    // An all-blank range is trimmed to nothing: b moves to the end, and e meets it there.
    std::string_view blank = " \t\r\n ";
    const char* b = blank.data();
    const char* e = b + blank.size();
    str::trim(b, e);
    EXPECT_EQ(b, blank.data() + blank.size());
    EXPECT_EQ(e, b);

    // Only control codes, space and DEL count as blank, for every code-unit width. U+00A0, the
    // byte 0xA0 and U+3000 are kept.
    EXPECT_EQ(str::trim(u"\u00A0 x "sv), u"\u00A0 x"); // U+00A0 is no whitespace
    EXPECT_EQ(str::trim(" x\xA0"sv), "x\xA0");         // nor is the byte 0xA0
    EXPECT_EQ(str::trim(U"\x3000x\x1F"sv), U"\x3000x");
    EXPECT_EQ(str::trim(L" \x7F "sv), L"\x7F");
    const std::u8string owned = u8" y ";
    // trimSv takes an owned string and returns a view into it, so the string must outlive the
    // result.
    EXPECT_EQ(str::trimSv(owned), u8"y");

    std::string_view s = "  ab  ";
    b = s.data();
    e = b + s.size();
    // trimRight only moves e, and trimLeft only moves b.
    str::trimRight(b, e);
    EXPECT_EQ(std::string_view(b, e), "  ab");
    str::trimLeft(b, e);
    EXPECT_EQ(std::string_view(b, e), "ab");
}

TEST(Strings, Split)
{
    for (const auto& c : splitCases) {
        // The single-character overload must agree with the string-separator overload on the same
        // table.
        if (c.separator.size() == 1) {
            EXPECT_EQ(str::detail::splitSv(c.text, c.separator[0], true), c.skipping) << c.text;
            EXPECT_EQ(str::detail::splitSv(c.text, c.separator[0], false), c.keeping) << c.text;
        }
        EXPECT_EQ(str::detail::splitSv(c.text, c.separator, true), c.skipping) << c.text;
        EXPECT_EQ(str::detail::splitSv(c.text, c.separator, false), c.keeping) << c.text;
    }
    // Other code-unit widths behave the same.
    auto wide = str::detail::splitSv(U" \x1F600 | b "sv, U'|', true);
    EXPECT_EQ(wide, (std::vector{U"\x1F600"sv, U"b"sv}));
}

TEST(Strings, SplitByAnyAppends)
{
    // splitByAnySvTo appends to out without clearing it, and splits at any one character of the
    // set. Here "c--d" yields an empty piece between the dashes, which is dropped.
    std::vector<std::u8string_view> out{u8"keep"};
    str::detail::splitByAnySvTo(u8" a-b c--d "sv, u8"- "sv, out, true);
    EXPECT_EQ(out, (std::vector<std::u8string_view>{u8"keep", u8"a", u8"b", u8"c", u8"d"}));
    // An empty separator set leaves the whole trimmed text as one piece.
    str::detail::splitByAnySvTo(u8" a-b "sv, u8""sv, out, true);
    EXPECT_EQ(out.back(), u8"a-b");
    // A blank text adds nothing even when empties are kept, so out still holds keep, a, b, c, d
    // and a-b.
    str::detail::splitByAnySvTo(u8"  "sv, u8"-"sv, out, false);
    EXPECT_EQ(out.size(), 6u);
}

TEST(Strings, Replace)
{
    struct Case
    {
        std::string_view text, to, expected;
        uint64_t count;
    };
    // The returned count is the number of characters replaced, not the length of the output.
    const Case cases[] = {
        {"a$b$", "$$", "a$$b$$", 2}, // replacements are not searched again
        {"$$a", "", "a", 2},
        {"", "x", "", 0},
        {"abc", "x", "abc", 0},
    };
    for (const auto& c : cases) {
        std::string s(c.text);
        EXPECT_EQ(str::detail::replace(s, '$', c.to), c.count) << c.text;
        EXPECT_EQ(s, c.expected) << c.text;
    }
    std::u8string u = u8"1.5";
    str::replace(u, u8'.', u8","sv);
    EXPECT_EQ(u, u8"1,5");
}

TEST(Strings, CatAndAppend)
{
    std::string_view sv = "view";
    std::string s = "str";
    EXPECT_EQ(str::cat("lit", sv, '+', s), "litview+str");
    EXPECT_EQ(str::cat(u8"a", u8'b', std::u8string(u8"c")), u8"abc");

    std::string t = "ab";
    // The first part views t itself, so its bytes must be read before t grows. "ab" + "ab" + "" +
    // 'c' gives "ababc".
    str::append(t, std::string_view(t), "", 'c'); // a part may view the target itself
    EXPECT_EQ(t, "ababc");
    // With no parts, the target is left unchanged.
    str::append(t);
    EXPECT_EQ(t, "ababc");
}

TEST(Strings, AsciiCaseTests)
{
    struct Case
    {
        std::string_view text;
        bool singleCase, lower, upper;
    };
    // isLower only rejects ASCII uppercase and isUpper only rejects ASCII lowercase, so digits,
    // empty text and non-ASCII bytes pass all three tests. isSingleCase fails only when both cases
    // occur.
    const Case cases[] = {
        {"ABC123", true, false, true}, {"abc", true, true, false}, {"Abc", false, false, false},
        {"123", true, true, true},     {"", true, true, true},     {"\xC3\xA9", true, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lat::detail::isSingleCase(c.text), c.singleCase) << c.text;
        EXPECT_EQ(lat::detail::isLower(c.text), c.lower) << c.text;
        EXPECT_EQ(lat::detail::isUpper(c.text), c.upper) << c.text;
    }
    EXPECT_FALSE(lat::detail::isSingleCase(u"aB"sv));
    EXPECT_TRUE(lat::detail::isUpper(U"\x1F600Z"sv));
}

TEST(Strings, AsciiCaseEqual)
{
    // Only ASCII letters are folded: the ß bytes match because they are identical, and é against É
    // does not match.
    EXPECT_TRUE(lat::detail::areCaseEqual(u8"Straße"sv, u8"STRAßE"sv));
    EXPECT_FALSE(lat::detail::areCaseEqual(u8"é"sv, u8"É"sv));
    EXPECT_FALSE(lat::detail::areCaseEqual("abc"sv, "abcd"sv));
    EXPECT_TRUE(lat::detail::areCaseEqual(L"MiXeD"sv, L"mixed"sv));
    EXPECT_TRUE(lat::areCaseEqual(std::string("Latn"), "LATN"));
    // A difference of 32 counts only between letters.
    EXPECT_FALSE(lat::detail::areCaseEqual("["sv, "{"sv)); // '[' + 32 is '{', not a letter
}

TEST(Strings, SignListIndex)
{
    struct Case
    {
        std::string_view text;
        bool index, shortIndex;
    };
    // Going by these cases, an index is one ASCII uppercase letter, at most one lowercase letter,
    // then digits, and optionally one trailing lowercase letter. isShortIndex rejects the trailing
    // letter.
    const Case cases[] = {
        {"A1", true, true},
        {"Aa1", true, true},
        {"Aa12", true, true},
        {"N35a", true, false},
        {"Aa12b", true, false},
        {"A", false, false},
        {"1A", false, false},
        {"Aa", false, false},
        {"ABC1", false, false},
        {"A1bc", false, false},
        {"A1b2", false, false},
        {"A 1", false, false},
        {"", false, false},
        {"\xC3\x81"
         "1",
         false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lat::isIndex(c.text), c.index) << c.text;
        EXPECT_EQ(lat::isShortIndex(c.text), c.shortIndex) << c.text;
    }
}

namespace {

// Gathers every locale-sensitive result so that one defaulted comparison checks them all at once.
struct CaseResults
{
    std::string upper, lower;
    std::u8string upper8;
    std::string latUpper;
    bool equal, index;

    bool operator==(const CaseResults&) const = default;
};

// Bytes that a single-byte locale's toupper()/tolower() would change.
CaseResults caseResults()
{
    const std::string text = "iI\xE4\xFD\xDD z";
    // upper and lower start as copies of text and are changed in place, while upper8 starts as
    // UTF-8 text with a non-ASCII letter.
    CaseResults r{text, text, u8"iı ä", "", false, false};
    str::toUpperInPlace(r.upper);
    str::toLowerInPlace(r.lower);
    str::toUpperInPlace(r.upper8);
    r.latUpper = lat::detail::toUpper(text);
    r.equal = lat::detail::areCaseEqual("\xFD"sv, "I"sv);
    r.index = lat::isIndex("\xDD"
                           "1");
    return r;
}

} // namespace

TEST(Strings, AsciiCaseIgnoresLocale)
{
    const auto before = caseResults();
    // Only the ASCII letters change (i to I, z to Z), and the high bytes stay as they are.
    EXPECT_EQ(before.upper, "II\xE4\xFD\xDD Z");
    EXPECT_EQ(before.lower, "ii\xE4\xFD\xDD z");
    EXPECT_EQ(before.upper8, u8"Iı ä");
    EXPECT_EQ(before.latUpper, before.upper);

    // Saves the current locale and LC_ALL, then tries each candidate through setenv and
    // setlocale(""). It stops at the first one the system accepts.
    std::string old = std::setlocale(LC_ALL, nullptr);
    const char* oldEnv = std::getenv("LC_ALL");
    std::string savedEnv = oldEnv ? oldEnv : "";
    const char* found = nullptr;
    for (const char* name : {"tr_TR.ISO-8859-9", "tr_TR.UTF-8", "de_DE.ISO-8859-1"}) {
        setenv("LC_ALL", name, 1);
        if (std::setlocale(LC_ALL, "")) {
            found = name;
            break;
        }
    }
    CaseResults after;
    if (found)
        after = caseResults();
    // Restores the locale and the environment before asserting or skipping, so the change cannot
    // leak into later tests.
    std::setlocale(LC_ALL, old.c_str());
    if (oldEnv)
        setenv("LC_ALL", savedEnv.c_str(), 1);
    else
        unsetenv("LC_ALL");

    if (!found)
        GTEST_SKIP() << "no non-C locale installed";
    // Results under a non-C locale must equal the baseline taken under the starting locale.
    EXPECT_EQ(after, before) << found;
}
