/*
 * Tests the query layer over the Unicode database. It starts with small parsers (entity mnemonics,
 * name-character checks, numeric and fraction queries, flag words), then runs full searches
 * through doSearch on data set up by the CompletedData fixture, and then field requests through
 * doRequest, which group characters by block or emoji nodes by folder. Query cases give the first
 * expected lines with code, type, high priority and sequence data. Helper checks compare grouping,
 * code order and line counts against direct scans of cpInfo. Search and Requests add nothing to
 * CompletedData; they only name the two groups of fixture tests.
 */
#include "uc/request.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "CompletedData.h"
#include "uc/UcLib.h"

using uc::detail::NumQuery;

TEST(Request, EntityForm)
{
    struct Case
    {
        const char* text;
        std::string expected;
    };
    // toMnemo accepts "&" followed by ASCII letters or digits, keeps their case, and adds a
    // missing ";". Everything else gives an empty string: no "&", nothing after it, a space, a
    // numeric "&#" form, a doubled ";" and non-ASCII letters.
    const Case cases[] = {
        {"&amp", "&amp;"}, {"&amp;", "&amp;"}, {"&AMP;", "&AMP;"}, {"&frac12", "&frac12;"},
        {"&;", ""},        {"&", ""},          {"amp", ""},        {"&a b", ""},
        {"&#65;", ""},     {"&amp;;", ""},     {"&é;", ""},
    };
    for (auto& c : cases)
        EXPECT_EQ(uc::toMnemo(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(Request, NameChars)
{
    struct Case
    {
        const char* text;
        bool expected;
    };
    // The string form accepts the empty string and letters, digits, spaces and the punctuation of
    // "o'clock, -./". It rejects ":", "_" and "é", and it also rejects a lone "," or " ", even
    // though the single-character form below accepts ','.
    const Case cases[] = {
        {"a", true},    {"5", true},       {",", false},
        {" ", false},   {"latin a", true}, {"o'clock, -./", true},
        {"", true},     {"a:b", false},    {"café", false},
        {"a_b", false},
    };
    for (auto& c : cases)
        EXPECT_EQ(uc::isNameChar(QString::fromUtf8(c.text)), c.expected) << c.text;
    EXPECT_TRUE(uc::isNameChar(U','));
    EXPECT_FALSE(uc::isNameChar(U'\u00E9'));
}

TEST(Request, NumericQueries)
{
    struct Case
    {
        const char* text;
        std::optional<long long> decimal;
        NumQuery expected;
    };
    // decimal is a whole-number reading that the caller passes in, and only "65" and "-1" supply
    // one. Fractions are reduced ("2/4" and "3 / 6" give 1/2), and a comma works as a decimal
    // point; decimals become fractions, as in 1.5 giving 3/2. A zero or negative denominator, a
    // zero numerator except over 3, a value beyond 32 bits, three parts, a negative decimal, too
    // fine a decimal and huge or non-finite values all give the default NumQuery, which stands for
    // no numeric query.
    const Case cases[] = {
        {"65", 65, {65, 1}},
        {"-1", -1, {-1, 1}}, // a valid number, not a failure
        {"1/2", {}, {1, 2}},
        {"2/4", {}, {1, 2}},
        {"-1/2", {}, {-1, 2}},
        {"3 / 6", {}, {1, 2}},
        {"0/3", {}, {.isZeroThirds = true}},
        {"1/0", {}, {}},
        {"0/5", {}, {}},
        {"1/-2", {}, {}},
        {"-2147483648/1", {}, {-2147483648LL, 1}},
        {"2147483648/1", {}, {}}, // not a 32-bit number
        {"a/2", {}, {}},
        {"1/2/4", {}, {}},
        {"0,5", {}, {1, 2}},
        {"0.25", {}, {1, 4}},
        {"1.5", {}, {3, 2}},
        {"0.0", {}, {0, 1}},
        {"-0.5", {}, {}},
        {"0.001", {}, {}},
        {"1e3", {}, {}}, // rather a code
        {"1e5", {}, {100000, 1}},
        {"1E5", {}, {100000, 1}},
        {"2.5e1", {}, {}},
        {"1e300", {}, {}},
        {"1e18", {}, {}},
        {"inf", {}, {}},
        {"-inf", {}, {}},
        {"nan", {}, {}},
        {"12345678901234567890", {}, {}},
        {"sign", {}, {}},
    };
    for (auto& c : cases)
        EXPECT_EQ(uc::detail::parseNumQuery(QString::fromUtf8(c.text), c.decimal), c.expected)
            << c.text;
}

TEST(Request, FlagWords)
{
    using Code = std::optional<std::array<char, 2>>;
    const Code RU = std::array{'R', 'U'};
    struct Case
    {
        const char* text;
        Code expected;
    };
    // One two-letter code, with optional "flag" and "of" in either order, any case and commas,
    // yields the upper-cased code. "qq" is accepted although no region has it, so this parser only
    // checks the shape of the words. A second code, a repeated code or the plural "flags" gives
    // nothing.
    const Case cases[] = {
        {"ru", RU},
        {"flag ru", RU},
        {"RU flag", RU},
        {"flag of ru", RU},
        {"ru of", RU},
        {"Ru, flag", RU},
        {"qq", std::array{'Q', 'Q'}},
        {"flag", {}},
        {"ru de", {}},
        {"flags ru", {}},
        {"a", {}},
        {"of ru de", {}},
        {"flag ru of ru", {}},
        {"", {}},
    };
    for (auto& c : cases)
        EXPECT_EQ(uc::detail::parseFlagWords(QString::fromUtf8(c.text)), c.expected) << c.text;
}

///// Queries over the database ////////////////////////////////////////////////////////////////

namespace {

using uc::CpType;
using uc::SearchError;

class Search : public CompletedData
{
};

// One expected line: a code point, or a library node given by its sequence.
struct Line
{
    char32_t code;
    CpType type;
    int high;
    // For library-node lines, seq and level are compared with the node's value and its emoji
    // level. inSequence is expected to be 1 for characters listed under a pasted sequence, and 0
    // otherwise.
    std::u32string_view seq = {};
    srh::EmojiLevel level = srh::EmojiLevel::EXACT;
    uint32_t inSequence = 0;
};

struct QueryCase
{
    const char* reason;
    QString query;
    SearchError err;
    std::vector<Line> first; // the first lines, in order
    size_t nLines = 0;       // the exact number of lines, when not 0
};

// Builds a trace label from the hex code, the numeric type and high, plus the node's sequence when
// the line has one.
std::string describe(const uc::SearchLine& l)
{
    std::string r = QString::number(l.code, 16).toStdString() + " type " +
                    std::to_string(int(l.type)) + " high " + std::to_string(l.prio.high);
    if (l.node)
        r += " node " + QString::fromStdU32String(std::u32string(l.node->value)).toStdString();
    return r;
}

QString fromU32(std::u32string_view s)
{
    // fromUcs4 takes a pointer to char32_t and a count, so a view can be passed without copying it
    // into a string first.
    return QString::fromUcs4(s.data(), s.size());
}

const char32_t FAMILY_MWG[] = {0x1F468, 0x200D, 0x1F469, 0x200D, 0x1F467};
const char32_t THUMBS_MEDIUM[] = {0x1F44D, 0x1F3FD};
const char32_t FLAG_FR[] = {0x1F1EB, 0x1F1F7};
const char32_t FLAG_QQ[] = {0x1F1F6, 0x1F1F6};

} // namespace

TEST_F(Search, Queries)
{
    constexpr auto EX = CpType::EXISTING;
    constexpr auto NODE = CpType::LIBNODE;
    constexpr auto NC = uc::NO_CODE;
    const std::u32string family(std::begin(FAMILY_MWG), std::end(FAMILY_MWG));
    const std::u32string thumbs(std::begin(THUMBS_MEDIUM), std::end(THUMBS_MEDIUM));
    const std::u32string fr(std::begin(FLAG_FR), std::end(FLAG_FR));
    const std::u32string qq(std::begin(FLAG_QQ), std::end(FLAG_QQ));
    // Family, a space, then the thumbs and the flag with nothing between them, so the search must
    // find where one sequence ends and the next begins.
    const QString pasted = fromU32(family) + " " + fromU32(thumbs) + fromU32(fr);
    // 60000 copies of "é" and a colon, expected to give 60001 lines, one per pasted character.
    const QString longText = QString(60000, QChar(0xE9)) + ":";

    // Some worked cases: "41" lists hex U+0041 first and then decimal 41, which is U+0029; "65"
    // lists U+0065 and then decimal 65, which is U+0041. In "100000" the hex code is followed by
    // decimal 100000, which is U+186A0. For "09" the decimal value equals the hex value, so the
    // second line is a character with numeric value 9 instead. An entity written in another case
    // is expected at high 6 instead of 7.
    const QueryCase cases[] = {
        {"empty", "", SearchError::NO_SEARCH, {}},
        {"whitespace only", "  \t ", SearchError::NO_SEARCH, {}},
        {"U+ alone", "U+", SearchError::CONVERT_ERROR, {}},
        {"too big", "U+110000", SearchError::TOO_BIG, {}},
        {"far too big", "u+FFFFFFFF", SearchError::TOO_BIG, {}},
        {"code", "U+1F600", SearchError::OK, {{0x1F600, EX, 10}}, 1},
        {"unassigned in a block", "U+0378", SearchError::OK, {{0x378, CpType::RESERVED, 10}}, 1},
        {"private use", "U+E000", SearchError::OK, {{0xE000, CpType::PRIVATE_USE, 10}}, 1},
        {"end of a block", "U+4DFF", SearchError::OK, {{0x4DFF, EX, 10}}, 1},
        {"pasted U+4DFF", QString(QChar(0x4DFF)), SearchError::OK, {{0x4DFF, EX, 10}}, 1},
        {"bare hex", "1F600", SearchError::OK, {{0x1F600, EX, 10}}},
        {"hex, decimal, numeric", "41", SearchError::OK, {{0x41, EX, 10}, {0x29, EX, 9}}},
        {"decimal 65", "65", SearchError::OK, {{0x65, EX, 10}, {0x41, EX, 9}}},
        {"no decimal line below 10", "09", SearchError::OK, {{0x9, EX, 10}, {0x2168, EX, 5}}},
        {"6-digit code", "10FFFF", SearchError::OK, {{0x10FFFF, CpType::NONCHARACTER, 10}}},
        {"6 digits, value 100000",
         "100000",
         SearchError::OK,
         {{0x100000, CpType::PRIVATE_USE, 10}, {0x186A0, EX, 9}, {0x2188, EX, 5}}},
        {"entity", "&amp;", SearchError::OK, {{0x26, EX, 7}}, 1},
        {"entity without ;", "&amp", SearchError::OK, {{0x26, EX, 7}}, 1},
        {"entity in other case", "&AMP;", SearchError::OK, {{0x26, EX, 6}}, 1},
        {"entity as a word", "amp", SearchError::OK, {{0x26, EX, 7}}},
        {"entity as a word, other case", "AMP", SearchError::OK, {{0x26, EX, 6}}},
        {"numeric entity is pasted text", "&#65;", SearchError::OK, {{0x26, EX, 10}}, 5},
        {"one half", "1/2", SearchError::OK, {{0xA831, EX, 5}}},
        {"two quarters", "2/4", SearchError::OK, {{0xA831, EX, 5}}},
        {"zero thirds", "0/3", SearchError::OK, {{0x2189, EX, 0}}, 1},
        {"1e5 as code first", "1e5", SearchError::OK, {{0x1E5, EX, 10}, {0x2188, EX, 5}}},
        // "LETTER" is demoted in names of letters, not of symbols.
        {"word letter a", "LETTER A", SearchError::OK, {{0x249C, EX, 0}, {0x24B6, EX, 0}}},
        {"all words whole", "latin small letter a", SearchError::OK, {{0x249C, EX, 0}}},
        {"region flag", "flag fr", SearchError::OK, {{NC, NODE, 8, fr}}},
        {"unknown region",
         "qq",
         SearchError::OK,
         {{NC, NODE, 8, U"\uE001", srh::EmojiLevel::UNKNOWN_FLAG}}},
        {"single pasted letter", QString(QChar(0xE9)), SearchError::OK, {{0xE9, EX, 10}}, 1},
        {"single space", " ", SearchError::OK, {{0x20, EX, 10}}, 1},
        {"single emoji", fromU32(U"\U0001F600"), SearchError::OK, {{0x1F600, EX, 10}}, 1},
        {"pasted emoji",
         pasted,
         SearchError::OK,
         {{NC, NODE, 10, family},
          {0x1F468, EX, 10, {}, {}, 1},
          {0x200D, EX, 10, {}, {}, 1},
          {0x1F469, EX, 10, {}, {}, 1},
          {0x200D, EX, 10, {}, {}, 1},
          {0x1F467, EX, 10, {}, {}, 1},
          {0x20, EX, 10},
          {NC, NODE, 10, thumbs},
          {0x1F44D, EX, 10, {}, {}, 1},
          {0x1F3FD, EX, 10, {}, {}, 1},
          {NC, NODE, 10, fr},
          {0x1F1EB, EX, 10, {}, {}, 1},
          {0x1F1F7, EX, 10, {}, {}, 1}},
         13},
        {"unknown flag pasted",
         fromU32(qq),
         SearchError::OK,
         {{NC, NODE, 10, U"\uE001", srh::EmojiLevel::UNKNOWN_FLAG},
          {0x1F1F6, EX, 10, {}, {}, 1},
          {0x1F1F6, EX, 10, {}, {}, 1}},
         3},
        {"accented word is pasted text",
         QString::fromUtf8("café"),
         SearchError::OK,
         {{0x63, EX, 10}},
         4},
        {"very long pasted text", longText, SearchError::OK, {{0xE9, EX, 10}}, 60001},
        {"nothing", "qzxqzxqzx", SearchError::NOT_FOUND, {}},
    };
    // Every reply is expected to be flat with characters as its primary objects. An error reply
    // must carry no groups, and the cases test both r.groups and isEmpty() for this.
    for (auto& c : cases) {
        SCOPED_TRACE(c.reason);
        auto r = uc::doSearch(c.query);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.style, uc::ReplyStyle::FLAT);
        EXPECT_EQ(r.primaryObj, uc::PrimaryObj::CHAR);
        if (c.err != SearchError::OK) {
            EXPECT_TRUE(r.groups.empty());
            EXPECT_TRUE(r.isEmpty());
            continue;
        }
        ASSERT_EQ(r.groups.size(), 1u);
        auto& lines = r.groups[0].lines;
        // nLines 0 leaves the line count unchecked, and only the listed first lines are compared.
        if (c.nLines != 0) {
            EXPECT_EQ(lines.size(), c.nLines);
        }
        ASSERT_GE(lines.size(), c.first.size());
        for (size_t i = 0; i < c.first.size(); ++i) {
            auto& want = c.first[i];
            auto& got = lines[i];
            SCOPED_TRACE(describe(got));
            EXPECT_EQ(got.code, want.code) << i;
            EXPECT_EQ(got.type, want.type) << i;
            EXPECT_EQ(got.prio.high, want.high) << i;
            EXPECT_EQ(got.inSequence, want.inSequence) << i;
            if (want.type == NODE) {
                ASSERT_TRUE(got.node);
                EXPECT_EQ(got.node->value, want.seq) << i;
                EXPECT_EQ(got.emojiLevel, want.level) << i;
            } else if (want.type == EX) {
                // Lines of existing characters must point to their database entry, and that
                // entry's code must match the line.
                ASSERT_TRUE(got.cp);
                EXPECT_EQ(got.cp->code.value(), want.code);
            }
        }
    }
}

TEST_F(Search, CodeLookup)
{
    // An unassigned code in a block still returns a cp, here the entry for U+0377, the assigned
    // character just below it.
    auto reserved = uc::findCode(0x378);
    ASSERT_TRUE(reserved.cp);
    EXPECT_EQ(reserved.cp->code.value(), 0x377u);
    EXPECT_EQ(uc::findCode(0xFDD5).type, CpType::NONCHARACTER);
    EXPECT_EQ(uc::findCode(0x5FFFE).type, CpType::NONCHARACTER);
    EXPECT_EQ(uc::findCode(0xF0000).type, CpType::PRIVATE_USE);
    EXPECT_EQ(uc::findCode(0xDB00).type, CpType::SURROGATE);
    EXPECT_EQ(uc::findCode(0x3FFFD).type, CpType::UNALLOCATED);
    EXPECT_EQ(uc::findCode(0x110000).err, SearchError::TOO_BIG);

    long long value = 0;
    // "-1" parses, stores -1 in value and is reported as TOO_BIG. After the failed "zz"
    // conversion, value still reads -1. A 20-digit number is a conversion error, not TOO_BIG.
    EXPECT_EQ(uc::findStrCode(u"-1", 10, value).err, SearchError::TOO_BIG);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(uc::findStrCode(u"zz", 10, value).err, SearchError::CONVERT_ERROR);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(uc::findStrCode(u"99999999999999999999", 10, value).err, SearchError::CONVERT_ERROR);

    // one() gives the database entry only when the reply is a single existing character. A
    // reserved code or a failed search gives nullptr.
    EXPECT_EQ(uc::doSearch("U+1F600").one(), uc::cpsByCode[0x1F600]);
    EXPECT_EQ(uc::doSearch("U+0378").one(), nullptr);
    EXPECT_EQ(uc::doSearch("qzxqzxqzx").one(), nullptr);
}

TEST_F(Search, NumbersOutOfRangeFindNoValue)
{
    // The test treats high 4 and 5 as the levels of hits by numeric value, so none of these
    // out-of-range or rejected numbers may produce such a line.
    for (auto query : {"1e300", "inf", "nan", "-inf", "12345678901234567890", "-2147483648/1",
                       "1/0", "0/5", "1e3", "99999999999999999999/3"}) {
        SCOPED_TRACE(query);
        auto r = uc::doSearch(query);
        for (auto& g : r.groups)
            for (auto& line : g.lines)
                EXPECT_TRUE(line.prio.high != 4 && line.prio.high != 5)
                    << std::hex << uint32_t(line.code);
    }
    // A single digit runs the word search, which finds every character of that value.
    auto five = uc::doSearch("5");
    ASSERT_EQ(five.groups.size(), 1u);
    size_t nValued = 0;
    for (auto& line : five.groups[0].lines) {
        if (line.prio.high == 4 || line.prio.high == 5) {
            ++nValued;
            // Every value hit for "5" must carry the numeric value 5 in allNumerics.
            EXPECT_EQ(uc::allNumerics[line.cp->ecNumeric].num, 5);
        }
    }
    EXPECT_GT(nValued, 20u);
}

TEST_F(Search, WordRanking)
{
    // The flag first, then name hits.
    auto ru = uc::doSearch("ru");
    ASSERT_EQ(ru.groups.size(), 1u);
    auto& ruLines = ru.groups[0].lines;
    ASSERT_GT(ruLines.size(), 1u);
    EXPECT_EQ(ruLines[0].type, CpType::LIBNODE);
    EXPECT_EQ(ruLines[0].trigger, u8"RU");
    // Below the flag, name hits carry high 0.
    EXPECT_EQ(ruLines[1].prio.high, 0);

    // "sign" is demoted everywhere, so whole-word hits are all low-priority ones.
    auto sign = uc::doSearch("sign");
    ASSERT_EQ(sign.groups.size(), 1u);
    auto& first = sign.groups[0].lines[0];
    EXPECT_EQ(first.prio.nWhole, 0);
    EXPECT_EQ(first.prio.nWholeLoPrio, 1);
    // Lines compare through their own ordering, and is_sorted checks that the list holds no line
    // ranked above the one before it.
    EXPECT_TRUE(std::is_sorted(sign.groups[0].lines.begin(), sign.groups[0].lines.end()));

    // Word hits above mere parts of words.
    auto latinA = uc::doSearch("latin a");
    auto& lines = latinA.groups[0].lines;
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].code, 0x41u);
    EXPECT_EQ(lines[1].code, 0x61u);
    // A plain name hit carries no trigger, unlike the flag line above, whose trigger is "RU".
    EXPECT_EQ(lines[0].trigger, u8"");

    // Tens of thousands of hits: best first, and equal ranks in the order of the scan
    // (characters by code, then library nodes in tree order).
    auto a = uc::doSearch("letter a");
    auto& aLines = a.groups[0].lines;
    ASSERT_GT(aLines.size(), 40'000u);
    for (size_t i = 1; i < aLines.size(); ++i) {
        auto& x = aLines[i - 1];
        auto& y = aLines[i];
        ASSERT_GE(x.prio, y.prio) << i;
        if (x.prio == y.prio) {
            // For equal ranks, two characters are ordered by code, two nodes by address (their
            // order in the node array), and a character comes before a node.
            bool isScanOrder = (x.cp && y.cp)     ? x.code < y.code
                               : (!x.cp && !y.cp) ? x.node < y.node
                                                  : x.cp != nullptr;
            ASSERT_TRUE(isScanOrder) << i;
        }
    }
}

///// Field requests ///////////////////////////////////////////////////////////////////////////

namespace {

class Requests : public CompletedData
{
};

// Sums the lines of all groups.
size_t nLines(const uc::MultiResult& r)
{
    size_t n = 0;
    for (auto& g : r.groups)
        n += g.lines.size();
    return n;
}

// Every line passes `ok`; block groups hold their own block's characters in code order.
template <class Ok> void checkCharGroups(const uc::MultiResult& r, Ok ok)
{
    EXPECT_EQ(r.err, SearchError::OK);
    EXPECT_EQ(r.style, uc::ReplyStyle::GROUPED);
    char32_t last = 0;
    bool isFirst = true;
    for (auto& g : r.groups) {
        ASSERT_EQ(g.kind(), 1);
        ASSERT_FALSE(g.lines.empty());
        auto block = std::get<const uc::Block*>(g.obj);
        for (auto& line : g.lines) {
            ASSERT_TRUE(line.cp);
            EXPECT_TRUE(ok(*line.cp)) << std::hex << uint32_t(line.code);
            EXPECT_EQ(uc::blockOf(line.code), block);
            EXPECT_TRUE(isFirst || line.code > last);
            isFirst = false;
            last = line.code;
        }
    }
}

} // namespace

TEST_F(Requests, AllChars)
{
    auto r = uc::doRequest(uc::RqAllChars::INST);
    checkCharGroups(r, [](const uc::Cp&) { return true; });
    // Total lines equal N_CPS, and the checker forbids repeats, so every character appears exactly
    // once. Empty blocks get no group.
    EXPECT_EQ(nLines(r), uc::N_CPS);
    size_t nBlocksWithChars = 0;
    for (auto& b : uc::blocks)
        nBlocksWithChars += (b.firstAllocated != nullptr);
    EXPECT_EQ(r.groups.size(), nBlocksWithChars);
}

TEST_F(Requests, CharFields)
{
    using uc::EcScript;
    struct Case
    {
        const char* reason;
        uc::CharField field;
        bool (*ok)(const uc::Cp&);
        uc::PrimaryObj primaryObj;
        char32_t sample; // a character that must be listed
    };
    // Each ok predicate doubles as the reference: the loop below counts the matching cpInfo
    // entries independently of the request, and sample must pass the request's own isOk.
    const Case cases[] = {
        {"script", EcScript::Latn, [](auto& cp) { return cp.ecScript == EcScript::Latn; },
         uc::PrimaryObj::CHAR, 0x41},
        {"version", uc::EcVersion::V_6_0,
         [](auto& cp) { return cp.ecVersion == uc::EcVersion::V_6_0; }, uc::PrimaryObj::CHAR,
         0x1F601},
        {"category", uc::EcCategory::Nd,
         [](auto& cp) { return cp.ecCategory == uc::EcCategory::Nd; }, uc::PrimaryObj::NUMERIC,
         0x30},
        {"upper category", uc::EcUpCategory::NUMBER,
         [](auto& cp) { return cp.category().upCategory == uc::EcUpCategory::NUMBER; },
         uc::PrimaryObj::NUMERIC, 0xBD},
        {"bidi class", uc::EcBidiClass::AL,
         [](auto& cp) { return cp.ecBidiClass == uc::EcBidiClass::AL; }, uc::PrimaryObj::CHAR,
         0x627},
        {"line break", uc::BreakClass::RI,
         [](auto& cp) { return cp.breakClass == uc::BreakClass::RI; }, uc::PrimaryObj::CHAR,
         0x1F1E6},
        {"numbers", uc::NumbersOnly{},
         [](auto& cp) { return uc::allNumerics[cp.ecNumeric].ecNumType != 0; },
         uc::PrimaryObj::NUMERIC, 0x2189},
        {"Egyptian reliability", uc::EgypReliability::CORE,
         [](auto& cp) {
             return cp.ecScript == EcScript::Egyp &&
                    cp.egypReliability() == uc::EgypReliability::CORE;
         },
         uc::PrimaryObj::CHAR, 0x13000},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.reason);
        uc::CharFieldRequest rq(c.field);
        auto r = uc::doRequest(rq);
        checkCharGroups(r, c.ok);
        EXPECT_EQ(r.primaryObj, c.primaryObj);
        size_t expected = 0;
        for (size_t i = 0; i < uc::N_CPS; ++i)
            expected += c.ok(uc::cpInfo[i]);
        EXPECT_EQ(nLines(r), expected);
        EXPECT_TRUE(rq.isOk(*uc::cpsByCode[c.sample]));
    }
    // The reply carries the requested version in its ecVersion field.
    EXPECT_EQ(uc::doRequest(uc::CharFieldRequest(uc::EcVersion::V_6_0)).ecVersion,
              uc::EcVersion::V_6_0);
    // Common characters are listed under their own script only.
    EXPECT_FALSE(uc::CharFieldRequest(EcScript::Latn).isOk(*uc::cpsByCode[0x20]));
}

TEST_F(Requests, LegacyComputers)
{
    const Flags<uc::OldComp> comps = uc::OldComp::AMSTRAD_CPC | uc::OldComp::ZX80;
    auto r = uc::doRequest(uc::CharFieldRequest(comps));
    checkCharGroups(r,
                    [&](const uc::Cp& cp) { return uc::cpOldComps(cp.code.value()).have(comps); });
    EXPECT_GT(nLines(r), 0u);
}

TEST_F(Requests, Emoji)
{
    // An empty version set lists every counted emoji node, grouped under direct children of node
    // index 1. kind() 2 is the variant holding a LibNode pointer.
    auto all = uc::doRequest(uc::EmojiFieldRequest({}));
    EXPECT_EQ(all.style, uc::ReplyStyle::GROUPED);
    ASSERT_FALSE(all.groups.empty());
    size_t nAll = 0;
    for (auto& g : all.groups) {
        ASSERT_EQ(g.kind(), 2);
        auto key = std::get<const uc::LibNode*>(g.obj);
        EXPECT_EQ(key->iParent, 1); // a direct child of the emoji folder
        for (auto& line : g.lines) {
            ASSERT_TRUE(line.node);
            EXPECT_FALSE(line.node->flags.have(uc::Lfg::NO_COUNTER));
            ++nAll;
        }
    }
    auto v = uc::EcVersion::V_15_0;
    // A version filter keeps only nodes of that emoji version, so it must list some nodes but
    // fewer than the full list.
    auto some = uc::doRequest(uc::EmojiFieldRequest({v}));
    EXPECT_EQ(some.ecVersion, v);
    size_t nSome = 0;
    for (auto& g : some.groups) {
        EXPECT_FALSE(g.lines.empty());
        for (auto& line : g.lines) {
            EXPECT_EQ(line.node->ecEmojiVersion, static_cast<uint8_t>(v));
            ++nSome;
        }
    }
    EXPECT_GT(nSome, 0u);
    EXPECT_LT(nSome, nAll);
}

TEST_F(Requests, AltCodes)
{
    // The DOS list for English starts at alt code 1, which is U+263A.
    auto dos = uc::doDosAltRequest(uc::DosLang::EN);
    EXPECT_EQ(dos.primaryObj, uc::PrimaryObj::DOS_ALT);
    ASSERT_EQ(dos.groups.size(), 1u);
    auto& dosLines = dos.groups[0].lines;
    ASSERT_FALSE(dosLines.empty());
    EXPECT_EQ(dosLines[0].altCode, 1);
    EXPECT_EQ(dosLines[0].code, 0x263Au);

    // The Windows list starts at alt code 128, which is U+20AC, and no code below 128 appears.
    auto win = uc::doWinAltRequest(uc::WinLang::EN);
    EXPECT_EQ(win.primaryObj, uc::PrimaryObj::WIN_ALT);
    ASSERT_EQ(win.groups.size(), 1u);
    auto& winLines = win.groups[0].lines;
    ASSERT_FALSE(winLines.empty());
    EXPECT_EQ(winLines[0].altCode, 128);
    EXPECT_EQ(winLines[0].code, 0x20ACu);
    for (auto& line : winLines)
        EXPECT_GE(line.altCode, 128);
}

TEST_F(Search, EmojiSequences)
{
    const std::u32string kiss = U"\U0001F469\u200D\u2764\uFE0F\u200D\U0001F48B\u200D\U0001F468";
    const std::u32string swapped = U"\U0001F468\u200D\u2764\uFE0F\u200D\U0001F48B\u200D\U0001F469";
    const std::u32string family = U"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466";
    const std::u32string kids = U"\U0001F468\u200D\U0001F469\u200D\U0001F466\u200D\U0001F467";
    const std::u32string parents = U"\U0001F469\u200D\U0001F468\u200D\U0001F467\u200D\U0001F466";

    // Expects exactly one decoded emoji and falls back to an empty DecodedEmoji, so the checks
    // that follow fail instead of reading past an empty result.
    auto one = [](std::u32string_view text) {
        auto r = uc::decodeEmoji(text);
        EXPECT_EQ(r.size(), 1u);
        return r.empty() ? uc::DecodedEmoji{} : r[0];
    };
    auto exact = one(kiss);
    ASSERT_TRUE(exact.node);
    EXPECT_EQ(exact.node->value, kiss);
    EXPECT_EQ(exact.level, srh::EmojiLevel::EXACT);
    // The kiss with the two people swapped decodes to the same node, marked ALTERNATE instead of
    // EXACT.
    auto couple = one(swapped);
    EXPECT_EQ(couple.node, exact.node);
    EXPECT_EQ(couple.level, srh::EmojiLevel::ALTERNATE);
    auto fam = one(family);
    ASSERT_TRUE(fam.node);
    EXPECT_EQ(fam.node->value, family);
    for (auto& other : {kids, parents}) {
        auto d = one(other);
        EXPECT_EQ(d.node, fam.node);
        EXPECT_EQ(d.level, srh::EmojiLevel::ALTERNATE);
        // A length of 7 means the whole reordered seven-code-point sequence was consumed as one
        // emoji.
        EXPECT_EQ(d.length, 7u);
    }

    auto heart = uc::findEmoji(0x2764);
    ASSERT_TRUE(heart);
    // The lone heart code point finds the node whose value adds U+FE0F after it.
    EXPECT_EQ(heart->value, U"\u2764\uFE0F");
    EXPECT_EQ(uc::findEmoji(0x200D), nullptr);
    EXPECT_EQ(uc::findEmoji(0x20E3), nullptr); // only inside keycap sequences
}
