/*
 * Tests the search engine's word matching and ranking. It covers how one haystack word matches one
 * needle word, how texts are upper-cased and folded before matching, how a query splits into
 * distinct words with padded index forms, and how a HaystackCache loaded with a text, a role and
 * haystack classes turns a Needle into a Prio. Cases are table-driven, and each loop step sets a
 * SCOPED_TRACE so a failure names its input. Several tests run a fast path beside a slower
 * reference path (a forwarding comparator, word tables, the generic string splitter) and require
 * identical results.
 */
#include "uc/engine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/u_Strings.h"

using srh::Grade;
using srh::HaystackClass;
using srh::Hit;
using srh::Prio;

namespace {

// Reinterprets ordinary char literals, raw invalid bytes included, as UTF-8 through str::asU8sv,
// so the char-based test tables can feed the char8_t engine API.
std::u8string u8(std::string_view s)
{
    return std::u8string(str::asU8sv(s));
}

// isShortIndex is what lets a letter or hyphen after the needle give START_SUFFIXED instead of
// START; compare the two "A1A" rows, which differ only in this flag.
struct FindCase
{
    std::u8string_view hay, needle;
    bool isShortIndex;
    Hit expected;
};

// In "A12" the character after "A1" is a digit, so even a short index gives plain START: only a
// following letter or hyphen counts as a suffix. An empty haystack, or a needle longer than the
// haystack, gives NO.
const FindCase findCases[] = {
    {u8"SIGN", u8"SIGN", false, Hit::WHOLE},
    {u8"SIGNWRITING", u8"SIGN", false, Hit::START},
    {u8"ARROWHEADS", u8"HEAD", false, Hit::INSIDE}, // only the first occurrence counts
    {u8"HEADHEAD", u8"HEAD", false, Hit::START},
    {u8"LEFT-ARROW", u8"ARROW", false, Hit::START}, // a part of a hyphenated word is no whole
    {u8"A1A", u8"A1", true, Hit::START_SUFFIXED},
    {u8"A1-B", u8"A1", true, Hit::START_SUFFIXED},
    {u8"A12", u8"A1", true, Hit::START},
    {u8"A1A", u8"A1", false, Hit::START},
    {u8"AB", u8"ABC", false, Hit::NO},
    {u8"", u8"A", false, Hit::NO},
    {u8"XYZ", u8"Q", false, Hit::NO},
};

struct PrepareCase
{
    std::string_view text;
    std::u8string_view expected;
};

// Each case runs NonAsciiComparator. Characters that fold give an ASCII letter or sign, characters
// without a folding are dropped (the "æ" of "æsir" leaves "SIR"), and invalid bytes vanish without
// eating the valid byte after them.
const PrepareCase nonAsciiCases[] = {
    {"Café", u8"CAFE"},
    {"ý Ÿ ÿ", u8"Y  Y"}, // U+0178 is not in the table, U+00FF is
    {"æsir ÆSIR", u8"SIR SIR"},
    {"Ðð Øø Đđ Ħħ", u8"DD OO DD HH"},
    {"Őű ǎ ū", u8"OU A U"},
    {"30° it’s ʼ “q”", u8"30* IT'S ' \"Q\""},
    {"a\x80"
     "b\xBF\xBF"
     "c",
     u8"ABC"},          // stray continuations
    {"a\xC3(", u8"A("}, // broken sequence resumes at "("
    {"a\xC3", u8"A"},   // cut off by the end
    {"\xC0\xAF\xE0\x80\xAF|\xED\xA0\x80|\xF4\x90\x80\x80", u8"||"}, // overlong, surrogate, big
    {"\xF8\xFF"
     "z",
     u8"Z"},
};

// role holds the rolePrio copied into every Prio and an IndexKind telling where a padded index may
// match; classes pick which dictionary words count under the LoPrio fields instead of the plain
// ones.
struct RankCase
{
    const char* reason;
    std::u8string_view query, text;
    srh::RoleInfo role;
    Flags<HaystackClass> classes;
    Prio expected;
};

constexpr Flags<HaystackClass> LETTER = HaystackClass::LETTER;
using enum srh::IndexKind;
// Role priority 2 where only the last word may be an index, which is why most expectations carry
// .rolePrio = 2.
constexpr srh::RoleInfo NAME{2, LAST_WORD};

// Traced for the first case: with the LETTER class, "LETTER" is demoted and adds nWholeLoPrio 1,
// while "A" is a plain whole word and adds nWhole 1. In the index cases, "A1" meets its padded
// form "A001" as the text's last word and also sets high to 1.
const RankCase rankCases[] = {
    {"demoted whole word",
     u8"LETTER A",
     u8"LATIN CAPITAL LETTER A",
     NAME,
     LETTER,
     {.nWhole = 1, .nWholeLoPrio = 1, .rolePrio = 2}},
    {"case does not matter",
     u8"latin small",
     u8"Latin Small Letter A",
     NAME,
     LETTER,
     {.nWhole = 2, .rolePrio = 2}},
    {"word start of an undemoted word",
     u8"SIGN",
     u8"SIGNWRITING HAND",
     NAME,
     LETTER,
     {.nStart = 1, .rolePrio = 2}},
    {"dictionary word demoted in any class",
     u8"sign",
     u8"HEBREW SIGN X",
     NAME,
     HaystackClass::SYMBOL,
     {.nWholeLoPrio = 1, .rolePrio = 2}},
    {"no class, nothing demoted",
     u8"sign",
     u8"HEBREW SIGN X",
     NAME,
     {},
     {.nWhole = 1, .rolePrio = 2}},
    {"start of a demoted word",
     u8"LETT",
     u8"LETTER X",
     NAME,
     LETTER,
     {.nStartLoPrio = 1, .rolePrio = 2}},
    {"MAN demoted in Egyptian descriptions",
     u8"man",
     u8"seated man",
     {1, NONE},
     HaystackClass::EGYPT_DESC,
     {.nWholeLoPrio = 1, .rolePrio = 1}},
    {"MAN not demoted in letters",
     u8"man",
     u8"seated man",
     {1, NONE},
     LETTER,
     {.nWhole = 1, .rolePrio = 1}},
    {"a word counts once per text", u8"A", u8"A A BA", NAME, LETTER, {.nWhole = 1, .rolePrio = 2}},
    {"inside a word", u8"head", u8"ARROWHEAD", NAME, LETTER, {.nInside = 1, .rolePrio = 2}},
    {"padded index as last word",
     u8"A1",
     u8"EGYPTIAN HIEROGLYPH A001",
     NAME,
     LETTER,
     {.high = 1, .nWhole = 1, .rolePrio = 2}},
    {"two-digit padding tried first",
     u8"a1",
     u8"X A01",
     NAME,
     LETTER,
     {.high = 1, .nWhole = 1, .rolePrio = 2}},
    {"padded index only as last word", u8"A1", u8"A001 X", NAME, LETTER, {.rolePrio = 2}},
    {"padded index in any word",
     u8"A1",
     u8"A001 X",
     {3, ANY_WORD},
     LETTER,
     {.high = 1, .nWhole = 1, .rolePrio = 3}},
    {"suffixed index",
     u8"A1",
     u8"X A1A",
     NAME,
     LETTER,
     {.high = 1, .nStart = 1, .nIndex = 1, .rolePrio = 2}},
    {"suffixed index where no index may stand",
     u8"A1",
     u8"X A1A",
     {2, NONE},
     LETTER,
     {.nStart = 1, .rolePrio = 2}},
    {"two words are no lone index",
     u8"A1 X",
     u8"X A001",
     NAME,
     LETTER,
     {.nWhole = 2, .rolePrio = 2}},
    {"only separators", u8", /", u8"ANY TEXT", NAME, LETTER, {.rolePrio = 2}},
    {"separators of names", u8"(a):b", u8"X (A) B/C", NAME, {}, {.nWhole = 2, .rolePrio = 2}},
};

} // namespace

TEST(Engine, FindOneWord)
{
    for (auto& c : findCases) {
        // The haystack is char8_t, so it is copied into a std::string for the trace.
        SCOPED_TRACE(std::string(c.hay.begin(), c.hay.end()));
        EXPECT_EQ(srh::DefaultComparator::INST.find(c.hay, c.needle, c.isShortIndex), c.expected);
    }
}

TEST(Engine, PrepareHaystack)
{
    // out starts non-empty, and one string is reused for every case, so each expectation also
    // proves that prepareHaystack replaces the old content instead of appending to it.
    std::u8string out = u8"old content";
    for (auto& c : nonAsciiCases) {
        SCOPED_TRACE(c.text);
        srh::NonAsciiComparator::INST.prepareHaystack(u8(c.text), out);
        EXPECT_EQ(out, c.expected);
    }
    // The default strategy touches ASCII letters only.
    srh::DefaultComparator::INST.prepareHaystack(u8"café ý", out);
    EXPECT_EQ(out, u8"CAFé ý");

    // Texts are upper-cased a block at a time: every byte at every place of a block, in texts
    // shorter and longer than a block.
    std::u8string all;
    // All 256 byte values, followed by bytes 0x40..0x7F a second time, so the tail of the buffer
    // still holds letters. For example, start 255 with length 40 gives 0xFF and then 0x40 up to
    // 0x66.
    for (int c = 0; c < 256; ++c)
        all += static_cast<char8_t>(c);
    all += all.substr(0x40, 0x40);
    // Start steps by 3, and the lengths straddle 8 and 16, so every byte lands at many offsets
    // inside partial and full blocks. Near the end, substr returns shorter texts.
    for (size_t start = 0; start < all.size(); start += 3) {
        for (size_t length : {1, 7, 8, 9, 15, 16, 17, 31, 40}) {
            auto text = std::u8string_view(all).substr(start, length);
            std::u8string expected;
            // The reference result upper-cases one byte at a time with lat::toUpper, against which
            // the block-wise version must agree exactly.
            for (auto c : text)
                expected += static_cast<char8_t>(lat::toUpper(c));
            srh::DefaultComparator::INST.prepareHaystack(text, out);
            ASSERT_EQ(out, expected);
        }
    }
    // A long ASCII run before and after a folded letter.
    srh::NonAsciiComparator::INST.prepareHaystack(u8"abcdefghijklmnopq é rstuvwxyz{|}~@[`", out);
    // '@', '[', '`' and '{' border the ASCII letter ranges, so this also checks that the
    // block-wise upper-casing leaves those neighbours unchanged.
    EXPECT_EQ(out, u8"ABCDEFGHIJKLMNOPQ E RSTUVWXYZ{|}~@[`");
}

TEST(Engine, NeedleWords)
{
    // Words split on spaces, commas, parentheses, colons and slashes, and are upper-cased. Index
    // padding is traced in the table: "A1" gives A01 and A001, and "AA12" already has two digits,
    // so it gets only AA012. "N35A" is padded but is no short index because of its letter suffix,
    // and "A123" gets no padding.
    srh::Needle needle(u8" a1,(aa12): n35a/A123 sign ");
    ASSERT_EQ(needle.words.size(), 5u);
    struct Expected
    {
        std::u8string_view word, index2, index3;
        bool isShortIndex;
    };
    const Expected expected[] = {
        {u8"A1", u8"A01", u8"A001", true},  {u8"AA12", u8"", u8"AA012", true},
        {u8"N35A", u8"", u8"N035A", false}, {u8"A123", u8"", u8"", true},
        {u8"SIGN", u8"", u8"", false},
    };
    for (size_t i = 0; i < needle.words.size(); ++i) {
        auto& w = needle.words[i];
        EXPECT_EQ(w.word, expected[i].word);
        EXPECT_EQ(w.index2, expected[i].index2);
        EXPECT_EQ(w.index3, expected[i].index3);
        EXPECT_EQ(w.isShortIndex, expected[i].isShortIndex);
    }
    // "SIGN" is demoted in every haystack class.
    EXPECT_EQ(needle.words[4].loPrioClasses, HaystackClass::ALL);
    // A query made only of separators yields no words at all.
    EXPECT_TRUE(srh::Needle(u8", /  ").words.empty());
}

TEST(Engine, LowPriorityWordsMatchExactly)
{
    EXPECT_EQ(srh::loPrioClasses(u8"AT"), HaystackClass::PREPOSITION);
    EXPECT_EQ(srh::loPrioClasses(u8"WOMAN"), HaystackClass::EMOJI | HaystackClass::EGYPT_DESC);
    EXPECT_EQ(srh::loPrioClasses(u8"SQUARE"), HaystackClass::EAST_ASIAN | HaystackClass::SQUARE);
    // The lookup is exact and case-sensitive: lower-case "sign" finds nothing, so callers must
    // upper-case words before asking. Near forms such as "SIG" and "SIGNS" and the empty word give
    // an empty flag set too.
    for (auto word : {u8"SIG", u8"SIGNS", u8"sign", u8"A", u8"ZZZ", u8""})
        EXPECT_TRUE(srh::loPrioClasses(word).empty());
}

TEST(Engine, RankTexts)
{
    // One cache serves every case: each load replaces the previous text, role and classes.
    srh::HaystackCache cache;
    for (auto& c : rankCases) {
        SCOPED_TRACE(c.reason);
        srh::Needle needle(c.query);
        cache.load(c.text, c.role, c.classes, srh::DefaultComparator::INST);
        EXPECT_EQ(cache.findNeedle(needle), c.expected);
    }
}

// A pasted text repeats its words thousands of times: each distinct word is rated once and
// counted as often as it stands in the query, so every rank stays what rating each would give.
TEST(Engine, RepeatedWordsAreRatedOnceAndCountedEach)
{
    // Distinct words keep the order of their first occurrence (A, SIGN, X), while nWords counts
    // all 6 occurrences.
    srh::Needle needle(u8"a sign A x, sign a");
    ASSERT_EQ(needle.words.size(), 3u);
    EXPECT_EQ(needle.nWords, 6u);
    EXPECT_EQ(needle.words[0].word, u8"A");
    EXPECT_EQ(needle.words[0].nRepeats, 3u);
    EXPECT_EQ(needle.words[1].nRepeats, 2u);
    EXPECT_EQ(needle.words[2].nRepeats, 1u);

    srh::HaystackCache cache;
    cache.load(u8"Hebrew sign A", NAME, {}, srh::DefaultComparator::INST);
    // Against "Hebrew sign A" with no classes, A matches 3 times and SIGN 2 times, so nWhole is 5;
    // X matches nothing.
    EXPECT_EQ(cache.findNeedle(needle), (Prio{.nWhole = 5, .rolePrio = 2}));
    // The 16-bit counts stop at their top instead of wrapping round to a weak rank.
    std::u8string many;
    // 70000 occurrences exceed 65535, so nWhole is expected to stop at UINT16_MAX.
    for (int i = 0; i < 70000; ++i)
        many += u8"a ";
    EXPECT_EQ(cache.findNeedle(srh::Needle(many)), (Prio{.nWhole = UINT16_MAX, .rolePrio = 2}));
    // A short index said twice is two words, not a lone index.
    cache.load(u8"EGYPTIAN HIEROGLYPH A001", NAME, LETTER, srh::DefaultComparator::INST);
    EXPECT_EQ(cache.findNeedle(srh::Needle(u8"A1 a1")), (Prio{.nWhole = 2, .rolePrio = 2}));
    // A single "A1" is a lone index: it meets the last word "A001" through its padded form and
    // sets high to 1.
    EXPECT_EQ(cache.findNeedle(srh::Needle(u8"A1")), (Prio{.high = 1, .nWhole = 1, .rolePrio = 2}));
}

// The default text strategy under another type: the cache then rates every word it splits.
class SplittingComparator : public srh::Comparator
{
public:
    // Both hooks forward unchanged to DefaultComparator, so any rank difference between this type
    // and the default instance can only come from how the cache treats a comparator that is not
    // the default one.
    void prepareHaystack(std::u8string_view text, std::u8string& out) const override
    {
        srh::DefaultComparator::INST.prepareHaystack(text, out);
    }
    Hit find(std::u8string_view hayWord, std::u8string_view needleWord,
             bool isShortIndex) const override
    {
        return srh::DefaultComparator::INST.find(hayWord, needleWord, isShortIndex);
    }
};

TEST(Engine, RankWithoutSplittingAsWithSplitting)
{
    // The texts mix separators, tabs, the control byte \x01, hyphens, short indexes with and
    // without suffixes, repeated and long words, and non-ASCII letters.
    const std::u8string_view texts[]{
        u8"  a1a ,b\t( A1 ) : x/ a01-  ",
        u8"sign a-1 b1c sign\x01 a1",
        u8"letter ab a: aa , ba/a",
        u8"a1\t\t/ / a1b",
        u8"man (woman) manly",
        u8"\tA1-",
        u8"xa-a ba a-b aa",
        u8"bab abab-a b",
        // More query words than a text usually holds, some longer than eight bytes.
        u8"alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi "
        u8"rho sigma tau upsilon phi chi psi omega one two three four five six seven eight nine "
        u8"ten eleven twelve thirteen fourteen letterforms syllabics-x ideographic a1",
        // Repeated words, the last one alone; words longer than eight bytes; non-ASCII words.
        u8"sign sign-a a sign letterforms ideographic-x a",
        u8"Caf\u00e9 na\u00efve \u00c6R\u00d8 cafe ideographics",
        // A short index with no padded forms, suffixed inside a text and at its end.
        u8"a100a sign",
        u8"sign a100-b",
        // Every word of a long needle, and then again.
        u8"h g f e d c b a a b",
        // No word at all.
        u8" , ( ) / ",
    };
    // The last five are long enough to be rated through a table of the texts' words.
    const std::u8string_view queries[]{
        // The queries reuse the texts' tricky pieces: control bytes, hyphenated words, padded and
        // suffixed indexes, demoted words, and a long list of near-miss forms such as "letterform"
        // and "syllabicsx".
        u8"a",
        u8"a1",
        u8"a01",
        u8"A1 b",
        u8"sign",
        u8"man a",
        u8"a\x01b",
        u8"letter a",
        u8"a b sign a1 letter man woman x a-b ab ba a sign bab",
        u8"x/y:z(w) a1a aa1 ly AN WO LETTER-A -a \x01 a01 b1c",
        u8"omega alpha beta gamma delta epsilon zeta eta theta iota "
        u8"kappa lambda mu nu xi omicron pi rho sigma tau upsilon phi "
        u8"chi psi one two three four five six seven eight nine ten "
        u8"eleven twelve thirteen fourteen letterform letterforms "
        u8"syllabics syllabicsx ideograph ideographic ideographics "
        u8"thirteenth a a1 ab",
        u8"caf\u00e9 na\u00efve sign sign a a letterforms "
        u8"ideographic x \u00c6R\u00d8 cafe b c d e f ideographics a100",
        u8"a b c d e f g h"};
    const SplittingComparator splitting;
    srh::HaystackCache fast, plain;
    // A long needle is rated through the words of all texts, once per comparator of ours.
    const srh::Comparator* ours[]{&srh::DefaultComparator::INST, &srh::NonAsciiComparator::INST};
    // Tables are filled in text order, so wordsOf(t) below returns the words of texts[t]. One
    // table is built per comparator, since each comparator prepares the texts differently.
    srh::WordTable tables[std::size(ours)];
    for (size_t c = 0; c < std::size(ours); ++c) {
        for (auto text : texts) {
            fast.load(text, {2, NONE}, {}, *ours[c]);
            tables[c].add(fast.prepared());
        }
    }
    for (auto query : queries) {
        srh::Needle needle(query);
        srh::HaystackCache byWords; // its scratch sized for this needle alone
        std::vector<srh::WordHits> hits;
        // WordHits are built only for one-pass needles. For other needles hits stays empty, and
        // the loop over comparators inside the cases is skipped.
        if (needle.isOnePass())
            for (auto& table : tables)
                hits.emplace_back(needle, table);
        for (uint32_t t = 0; t < std::size(texts); ++t) {
            auto text = texts[t];
            // Every index kind is combined with both the full class set and the empty one, so
            // demotion and index matching are checked on each path.
            for (auto indexKind : {NONE, LAST_WORD, ANY_WORD}) {
                for (auto classes : {Flags{HaystackClass::ALL}, Flags<HaystackClass>{}}) {
                    SCOPED_TRACE(std::string(text.begin(), text.end()) + " | " +
                                 std::string(query.begin(), query.end()) + " | " +
                                 std::to_string(static_cast<int>(indexKind)) + " | " +
                                 std::to_string(classes.numeric()));
                    fast.load(text, {2, indexKind}, classes, srh::DefaultComparator::INST);
                    plain.load(text, {2, indexKind}, classes, splitting);
                    // The result for the forwarding comparator is the reference that the default
                    // instance must reproduce.
                    auto expected = plain.findNeedle(needle);
                    EXPECT_EQ(fast.findNeedle(needle), expected);
                    for (size_t c = 0; c < hits.size(); ++c) {
                        fast.load(text, {2, indexKind}, classes, *ours[c]);
                        auto byText = fast.findNeedle(needle);
                        // Only entry 0 is the default comparator. NonAsciiComparator folds
                        // letters, so its ranks may differ from the reference and are compared
                        // only with the table path below.
                        if (c == 0) {
                            EXPECT_EQ(byText, expected);
                        }
                        // The text itself is read only for the words rated one by one.
                        if (needle.oneByOne.empty())
                            byWords.loadRole({2, indexKind}, classes, *ours[c]);
                        else
                            byWords.load(text, {2, indexKind}, classes, *ours[c]);
                        // The table path must give the same Prio that loading the text itself
                        // gives, for the same comparator.
                        EXPECT_EQ(byWords.findNeedle(needle, hits[c], tables[c].wordsOf(t)), byText)
                            << "comparator " << c;
                    }
                }
            }
        }
    }
}

TEST(Engine, RankFoldedTexts)
{
    srh::HaystackCache cache;
    // NonAsciiComparator turns the text into "CAFE RO", because "Æ" has no folding and is dropped,
    // so both query words match whole and nWhole is 2.
    cache.load(u8"Café Ærø", {2, NONE}, LETTER, srh::NonAsciiComparator::INST);
    EXPECT_EQ(cache.findNeedle(srh::Needle(u8"cafe ro")), (Prio{.nWhole = 2, .rolePrio = 2}));
    // The needle is not folded, so an accented query word never matches a folded text.
    EXPECT_EQ(cache.findNeedle(srh::Needle(u8"café")), (Prio{.rolePrio = 2}));
}

TEST(Engine, PrioOrder)
{
    // Traced from the cases: high decides first, then whole-word counts, with plain hits above
    // low-priority ones, then the weaker counts, and rolePrio only breaks ties. One whole hit at
    // role 0 beats nine of everything else at role 9.
    Prio wholeOnce{.nWhole = 1, .rolePrio = 0};
    Prio manyStarts{.nStart = 9, .nStartLoPrio = 9, .nIndex = 9, .nInside = 9, .rolePrio = 9};
    EXPECT_GT(wholeOnce, manyStarts);
    EXPECT_GT((Prio{.nWhole = 2}), (Prio{.nWhole = 1, .nWholeLoPrio = 5}));
    EXPECT_GT((Prio{.nStart = 1, .rolePrio = 3}), (Prio{.nStart = 1, .rolePrio = 2}));
    EXPECT_GT((Prio{.high = 1}), (Prio{.nWhole = 50, .rolePrio = 9}));
    // A negative high ranks below EMPTY whatever its counts.
    EXPECT_LT((Prio{.high = -1, .nWhole = 5}), Prio::EMPTY);
    // Any count beats EMPTY; no count never does up to role priority 4.
    EXPECT_GT((Prio{.nInside = 1, .rolePrio = 0}), Prio::EMPTY);
    EXPECT_FALSE((Prio{.rolePrio = 4}) > Prio::EMPTY);
    EXPECT_EQ(Prio::EMPTY, Prio::EMPTY);
}

TEST(Engine, PrioKeyKeepsTheOrder)
{
    // The samples include the extreme values of every field, signed high among them, so key() must
    // keep each field's full range and sign. Comparing every pair, each sample with itself
    // included, requires key() to order exactly as Prio's own <=> does.
    const Prio samples[]{
        {},
        Prio::EMPTY,
        {.high = -1, .nWhole = 5},
        {.high = INT16_MIN},
        {.high = INT16_MAX},
        {.high = 1},
        {.nWhole = UINT16_MAX},
        {.nWhole = 1, .nWholeLoPrio = 5},
        {.nWholeLoPrio = UINT16_MAX, .nStart = 1},
        {.nStart = UINT16_MAX},
        {.nStartLoPrio = UINT16_MAX, .nIndex = 3},
        {.nIndex = UINT16_MAX, .nInside = 1},
        {.nInside = UINT16_MAX, .rolePrio = 1},
        {.rolePrio = 255},
    };
    for (auto& a : samples)
        for (auto& b : samples)
            EXPECT_EQ(a.key() <=> b.key(), a <=> b)
                << a.high << ' ' << a.nWhole << ' ' << b.high << ' ' << b.nWhole;
}

TEST(Engine, StringsCiEq)
{
    EXPECT_TRUE(srh::stringsCiEq(u8"&amp;", u8"&AMP;"));
    // Two empty strings compare equal.
    EXPECT_TRUE(srh::stringsCiEq(u8"", u8""));
    EXPECT_FALSE(srh::stringsCiEq(u8"&amp;", u8"&amp"));
    // Only ASCII letters are compared without case, so "é" and "É" differ.
    EXPECT_FALSE(srh::stringsCiEq(u8"é", u8"É")); // ASCII letters only
}

TEST(Engine, SplitLikeTheStringHelpers)
{
    // The splitter under test must give the same pieces as the generic helper with the separator
    // set " ,():/". Tab, \x01 and non-ASCII bytes are outside that set, so they stay inside words.
    for (std::u8string_view text : {u8"", u8"  ", u8"a", u8" left-arrow (x): y/z, w ", u8",():/",
                                    u8"\tx\x01 y\x01\x02,z\t", u8"a\x01b", u8"é ü(ß)"}) {
        std::vector<std::u8string_view> fast, plain;
        srh::splitWords(text, fast);
        str::detail::splitByAnySvTo<char8_t>(text, u8" ,():/", plain, true);
        EXPECT_EQ(fast, plain) << std::string(text.begin(), text.end());
    }
}
