/*
 * Tests the skewtext conversions: UTF-8 and UTF-16 decoding that drops malformed input, encoding
 * UTF-16 and UTF-32 to UTF-8, simple case folding, and writing into a bounded buffer. decodeCases
 * is shared by the whole-string decoder, the one-at-a-time nextCp reader and simpleCaseFold, so
 * all three must drop and keep the same code points. Folding is checked for every code point
 * against CaseFolding.txt from the folder named by GLYPHARY_UCD_DIR.
 */
#include "core/u_SkewText.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

using namespace std::string_view_literals;

namespace {

struct DecodeCase
{
    std::string_view bytes;
    std::u32string_view expected;
    const char* why;
};

// Each bad sequence is dropped whole with no replacement character, and decoding resumes right
// after it; the sv suffixes keep the NUL inside the last case's views.
const DecodeCase decodeCases[] = {
    {"\x41\xC3\xA9", U"\x41\xE9", "two-byte form"},
    {"\xC3\x41", U"\x41", "lead dropped, restart at the next byte"},
    {"\x41\xE2\x82", U"\x41", "text ends inside a sequence"},
    {"\xE2\x82\x41\xC3\xA9", U"\x41\xE9", "cut sequence, then more text"},
    {"\xC0\x80", U"", "overlong NUL"},
    {"\xE0\x9F\xBF", U"", "overlong three-byte form"},
    {"\xF0\x8F\xBF\xBF", U"", "overlong four-byte form"},
    {"\xED\xA0\x80", U"", "surrogate"},
    {"\xF4\x90\x80\x80", U"", "above U+10FFFF"},
    {"\x80\x80\x41", U"\x41", "stray continuations"},
    {"\xFF\x41", U"\x41", "byte never in UTF-8"},
    {"\xF8\x88\x80\x80\x80\x41", U"\x41", "five-byte form with its continuations"},
    {"\xF0\x9F\x98\x80", U"\x1F600", "four-byte form"},
    {"\xF4\x8F\xBF\xBF", U"\x10FFFF", "highest code point"},
    {"\xEF\xBF\xBF", U"\xFFFF", "noncharacters are scalar values"},
    {"a\0b"sv, U"a\0b"sv, "NUL passes"},
};

} // namespace

TEST(SkewText, DecodeUtf8)
{
    for (const auto& c : decodeCases) {
        EXPECT_EQ(skewtext::to(c.bytes), c.expected) << c.why;
        std::u8string u8(c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(skewtext::to(std::u8string_view(u8)), c.expected) << c.why;
        std::u32string folded;
        // Folding gives one output per decoded code point, so only the lengths are compared.
        EXPECT_EQ(skewtext::simpleCaseFold(u8, folded).size(), c.expected.size()) << c.why;
    }
    EXPECT_EQ(skewtext::toS("\xC3\xA9z"), U"\xE9z");
    EXPECT_EQ(skewtext::toS(nullptr), U"");
}

// Reading one code point at a time gives what the conversion gives.
TEST(SkewText, NextCpReadsAsTheConversion)
{
    for (const auto& c : decodeCases) {
        std::u32string read;
        auto p = c.bytes.data();
        char32_t cp;
        // nextCp returns false once no code point is left, and by then p must have reached the end
        // even when trailing bytes were dropped.
        while (skewtext::nextCp(p, c.bytes.data() + c.bytes.size(), cp))
            read += cp;
        EXPECT_EQ(read, c.expected) << c.why;
        EXPECT_EQ(p, c.bytes.data() + c.bytes.size()) << c.why;
    }
}

TEST(SkewText, DecodeUtf16)
{
    const std::pair<std::u16string_view, std::u32string_view> cases[] = {
        {u"a\xE9", U"a\xE9"},
        {u"\xD83D\xDE00", U"\x1F600"},
        {u"a\xD83D-", U"a-"},                // lone high surrogate
        {u"a\xDE00-", U"a-"},                // lone low surrogate
        {u"\xDE00\xD83D", U""},              // swapped pair
        {u"\xD83D\xD83D\xDE00", U"\x1F600"}, // a high one, then a pair
        {u"x\xD83D", U"x"},                  // cut off by the end
    };
    // An unpaired surrogate of either kind is dropped alone and the unit after it is still read.
    for (auto [text, expected] : cases)
        EXPECT_EQ(skewtext::to(text), expected);
}

TEST(SkewText, FoldExamples)
{
    // Code points with only full or Turkic folds, such as U+00DF, U+0130 and U+FB00, stay as they
    // are, as does 0x110000 beyond Unicode.
    const std::pair<char32_t, char32_t> cases[] = {
        {0x41, 0x61},         {0xB5, 0x3BC},      {0x212A, 0x6B},     {0x1E9E, 0xDF},
        {0x1F88, 0x1F80},     {0xDF, 0xDF},       {0x130, 0x130},     {0xFB00, 0xFB00},
        {0x1E900, 0x1E922},   {0x1E93F, 0x1E93F}, {0x1E940, 0x1E940}, {0x10FFFF, 0x10FFFF},
        {0x110000, 0x110000},
    };
    for (auto [cp, folded] : cases)
        EXPECT_EQ(skewtext::simpleCaseFoldCp(cp), folded) << std::hex << unsigned(cp);

    std::u32string out = U"old";
    // The old content of out is replaced; final and medial sigma fold alike.
    EXPECT_EQ(skewtext::simpleCaseFold(u8"ÀΣς", out), U"\xE0\x3C3\x3C3");
    EXPECT_EQ(skewtext::simpleCaseFold(u8"ß", out), U"\xDF");
}

// Every code point against the source file: C and S entries fold, nothing else does.
TEST(SkewText, FoldMatchesCaseFoldingFile)
{
    std::ifstream f(GLYPHARY_UCD_DIR "/CaseFolding.txt");
    ASSERT_TRUE(f) << "CaseFolding.txt not found";
    std::map<char32_t, char32_t> expected;
    std::string line;
    while (std::getline(f, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream in(line);
        unsigned code, target;
        char semi;
        std::string status;
        in >> std::hex >> code >> semi >> status >> target;
        if (status == "C;" || status == "S;")
            expected[code] = target;
    }
    // Guards against a truncated or wrong file that would let the loop below pass with few checks.
    ASSERT_GT(expected.size(), 1400u);
    size_t nChanged = 0;
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        auto it = expected.find(cp);
        char32_t want = (it == expected.end()) ? cp : it->second;
        auto got = skewtext::simpleCaseFoldCp(cp);
        ASSERT_EQ(got, want) << std::hex << unsigned(cp);
        nChanged += (got != cp);
    }
    // The counts match only if nothing outside the C and S entries folds and none of those folds
    // to itself.
    EXPECT_EQ(nChanged, expected.size());
}

TEST(SkewText, Utf16ToUtf8)
{
    struct Case
    {
        std::u16string_view units;
        std::string_view bytes;
        const char* why;
    };
    const Case cases[] = {
        {u"\xD83D\xDE00", "\xF0\x9F\x98\x80", "surrogate pair"},
        {u"\xD83D\x0041", "\x41", "high surrogate before a non-surrogate"},
        {u"\xD83D\xD83D\xDE00", "\xF0\x9F\x98\x80", "two highs: the first is dropped"},
        {u"\xDE00", "", "lone low surrogate"},
        {u"a\xD83D", "a", "high surrogate at the end"},
        {u"\x7F\x80\x7FF\x800\xD7FF\xE000\xFFFF",
         "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF", "length limits"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(skewtext::toU8(c.units), c.bytes) << c.why;
        std::string out = "x";
        using It = const char16_t*;
        // The low-level copy appends after what out already holds and skips bad units through the
        // Skip handler, giving the same bytes as toU8.
        skewtext::detail::ItEnc<It, skewtext::Utf16>::copy(
            c.units.data(), c.units.data() + c.units.size(), std::back_inserter(out),
            skewtext::handler::Skip<It>{});
        EXPECT_EQ(out, "x" + std::string(c.bytes)) << c.why;
    }
}

TEST(SkewText, Utf32ToUtf8DropsNonScalars)
{
    // A surrogate and 0x110000 are not scalar values and are dropped, while U+10FFFF is kept.
    EXPECT_EQ(skewtext::toU8(U"a\xD800\x110000\x10FFFF"sv), "a\xF4\x8F\xBF\xBF");
    EXPECT_EQ(skewtext::toU8(L"\x20AC\xDFFF"sv), "\xE2\x82\xAC");
}

TEST(SkewText, PutIntoBoundedBuffer)
{
    using Put = skewtext::detail::ItEnc<skewtext::LimitedIterator, skewtext::Utf8>;
    char8_t buf[5] = {1, 1, 1, 1, 1};
    skewtext::LimitedIterator it{buf, buf + 2};
    // The three-byte euro sign does not fit in two bytes, so put writes none of it and leaves the
    // iterator where it was.
    EXPECT_FALSE(Put::put(it, U'\x20AC'));
    EXPECT_EQ(it.p, buf);
    EXPECT_EQ(buf[0], 1);

    it.end = buf + 3;
    EXPECT_TRUE(Put::put(it, U'\x20AC'));
    EXPECT_EQ(it.p, buf + 3);
    EXPECT_EQ(std::u8string_view(buf, 3), u8"\u20AC");
    EXPECT_FALSE(Put::put(it, U'a'));

    it.end = buf + 5;
    EXPECT_TRUE(Put::put(it, U'\xE9'));
    // With three bytes used and the end at five, U+00E9 takes the last two, so the four-byte
    // U+1F600 is refused.
    EXPECT_FALSE(Put::put(it, U'\x1F600'));
    EXPECT_EQ(it.p, buf + 5);
}
