/*
 * Checks the generated character database against itself and against Unicode's UnicodeData.txt and
 * PropertyValueAliases.txt. It covers record order and value ranges, block alignment, the script
 * and version tables, the packed text pool with its role tags, and the helpers that print code
 * points and numeric values. Most lookups go through findCp, a binary search over the records, so
 * the ordering test is what the other record lookups rely on. Tests that call blockOf run under
 * the CompletedData fixture; the rest read the static tables directly.
 */
#include "uc/UcData.h"

#include "CompletedData.h"
#include "core/u_Strings.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <QString>
#include <gtest/gtest.h>

using namespace std::string_view_literals;

namespace {

// Binary search over the records, which must be strictly ascending by code. lower_bound returns
// the first record whose code is not below the one wanted. A code with no record, such as a
// private-use or surrogate point, therefore lands on a larger record, and the function gives null.
const uc::Cp* findCp(char32_t code)
{
    // The range stops at N_CPS, so the zero-filled slot that follows the last real record is never
    // searched.
    auto end = uc::cpInfo + uc::N_CPS;
    auto it = std::lower_bound(uc::cpInfo, end, code,
                               [](const uc::Cp& cp, char32_t c) { return cp.code < c; });
    return (it != end && it->code == code) ? it : nullptr;
}

// Same lookup for tests that need the record to exist. A missing code throws instead of returning
// null, so a wrong code in a test fails with an error rather than a null dereference.
const uc::Cp& cpAt(char32_t code)
{
    auto p = findCp(code);
    if (!p)
        throw std::logic_error("no record");
    return *p;
}

// Lets plain string_view literals be compared with the char8_t views in the version-name table.
std::u8string_view u8(std::string_view s)
{
    return str::asU8sv(s);
}

} // namespace

TEST(UcData, RecordsAreAscendingAndEndWithZeroRecord)
{
    // Strict less-than also rules out duplicate codes, which findCp could not tell apart.
    for (size_t i = 1; i < uc::N_CPS; ++i)
        ASSERT_LT(uc::cpInfo[i - 1].code, uc::cpInfo[i].code) << i;
    // Pins the code of the final real record, so a record dropped from or added to the end of the
    // table shows up here.
    EXPECT_EQ(uc::cpInfo[uc::N_CPS - 1].code, 0xE01EFu);
    // The slot at index N_CPS is read as raw bytes, and its first 16 bytes must all be zero.
    auto zero = reinterpret_cast<const unsigned char*>(&uc::cpInfo[uc::N_CPS]);
    EXPECT_TRUE(std::all_of(zero, zero + 16, [](unsigned char b) { return b == 0; }));
    for (size_t i = 0; i < uc::N_CPS; ++i) {
        const auto& cp = uc::cpInfo[i];
        // Each enum field must stay inside its table: versions from 1.1 to 18.0, and script and
        // numeric indexes below their table sizes, because these values are used as array indexes
        // elsewhere.
        ASSERT_GE(cp.ecVersion, uc::EcVersion::V_1_1) << i;
        ASSERT_LE(cp.ecVersion, uc::EcVersion::V_18_0) << i;
        ASSERT_LT(cp.ecScript, uc::EcScript::NN) << i;
        ASSERT_LT(cp.ecNumeric, uc::nNumerics) << i;
    }
}

// Category and bidi class of every record against UnicodeData.txt itself.
TEST(UcData, RecordsFollowUnicodeData)
{
    // GLYPHARY_UCD_DIR is a macro naming the folder of the Unicode data files; the test fails at
    // once if the file cannot be opened.
    std::ifstream f(GLYPHARY_UCD_DIR "/UnicodeData.txt");
    ASSERT_TRUE(f) << "UnicodeData.txt";
    // The embedding, override and isolate classes are all expected as the single class DIR, which
    // is the one row bidiClassInfo holds for them.
    const std::set<std::string> dirClasses{"LRE", "LRO", "RLE", "RLO", "PDF",
                                           "LRI", "RLI", "FSI", "PDI"};
    std::string line;
    size_t nChecked = 0;
    while (std::getline(f, line)) {
        std::vector<std::string> fields;
        std::stringstream ss(line);
        for (std::string x; std::getline(ss, x, ';');)
            fields.push_back(x);
        // Field 0 is the hex code, field 2 the general category, field 4 the bidi class and field
        // 9 the mirrored flag, following the UnicodeData.txt layout.
        char32_t code = std::stoul(fields[0], nullptr, 16);
        auto cp = findCp(code);
        // Private-use and surrogate code points must have no record at all, so their lines are
        // checked for absence and then skipped.
        if (fields[2] == "Co" || fields[2] == "Cs") {
            EXPECT_EQ(cp, nullptr);
            continue;
        }
        ASSERT_NE(cp, nullptr) << fields[0];
        EXPECT_EQ(cp->category().id, fields[2]) << fields[0];
        std::string bidi = dirClasses.count(fields[4]) ? "DIR" : fields[4];
        // Mirrored other-neutral characters are kept as their own class NM. For example, U+0028
        // has bidi class ON and mirrored flag Y, so it is expected as NM.
        if (bidi == "ON" && fields[9] == "Y")
            bidi = "NM";
        EXPECT_EQ(uc::bidiClassInfo[static_cast<int>(cp->ecBidiClass)].id, bidi) << fields[0];
        ++nChecked;
    }
    // Stops an empty or truncated file from letting the loop pass with nothing checked.
    EXPECT_GT(nChecked, 30000u);
}

TEST(UcData, BlocksAreAlignedAndNonEmpty)
{
    std::vector<int> nRecords(uc::N_BLOCKS);
    int iBlock = 0;
    for (size_t i = 0; i < uc::N_CPS; ++i) {
        char32_t c = uc::cpInfo[i].code;
        // Records and blocks are both ascending, so one forward pass is enough: iBlock moves past
        // every block that ends below the current code and never moves back.
        while (iBlock < uc::N_BLOCKS && uc::blocks[iBlock].endingCp < c)
            ++iBlock;
        ASSERT_LT(iBlock, uc::N_BLOCKS) << std::hex << uint32_t(c);
        // A code beyond one block's end but before the next block's start lies in a gap and fails
        // here.
        ASSERT_GE(c, uc::blocks[iBlock].startingCp)
            << "outside every block: " << std::hex << uint32_t(c);
        ++nRecords[iBlock];
    }
    for (int i = 0; i < uc::N_BLOCKS; ++i) {
        const auto& b = uc::blocks[i];
        SCOPED_TRACE(std::string(b.name.begin(), b.name.end()));
        // Blocks start on a multiple of 16 and end one before a multiple of 16, as in
        // 0x0870–0x089F.
        EXPECT_EQ(b.startingCp % 16, 0u);
        EXPECT_EQ(b.endingCp % 16, 15u);
        EXPECT_GT(nRecords[i], 0);
        // permanentIndex must match the row's position in the table.
        EXPECT_EQ(b.permanentIndex(), size_t(i));
        if (i > 0) {
            // Blocks must be sorted and must not overlap.
            EXPECT_GT(b.startingCp, uc::blocks[i - 1].endingCp);
        }
    }
}

// Lookups through the block index that the start-up pass fills
using UcDataCompleted = CompletedData;

TEST_F(UcDataCompleted, BlockLookups)
{
    // 0x110000 lies past the Unicode range, and 0x2FE0 lies in the unassigned gap before
    // Ideographic Description Characters; both give null.
    EXPECT_EQ(uc::blockOf(0x110000), nullptr);
    EXPECT_EQ(uc::blockOf(0x2FE0), nullptr);
    ASSERT_NE(uc::blockOf(0x0870), nullptr);
    EXPECT_EQ(uc::blockOf(0x0870)->name, u8"Arabic Extended-B");
    EXPECT_EQ(uc::blockOf(0xE000), nullptr); // private use has no block row
    EXPECT_EQ(uc::blockOf(0xD800), nullptr);

    int nWithNonChars = 0;
    for (auto& b : uc::blocks) {
        int expected = 0;
        // Only two blocks hold noncharacters: the 32 points U+FDD0..U+FDEF in Arabic Presentation
        // Forms-A, and U+FFFE and U+FFFF in Specials.
        if (b.name == u8"Arabic Presentation Forms-A")
            expected = 32;
        else if (b.name == u8"Specials")
            expected = 2;
        EXPECT_EQ(b.nNonChars(), expected) << std::string(b.name.begin(), b.name.end());
        nWithNonChars += (b.nNonChars() != 0);
    }
    EXPECT_EQ(nWithNonChars, 2);
}

TEST_F(UcDataCompleted, BlockRows)
{
    struct Resize
    {
        uc::EcVersion version;
        char32_t oldEnd, newEnd;
    };
    std::vector<Resize> calls;
    // The sink records each resize the block reports, in call order.
    auto sink = uc::BlockResizeSinkT([&](uc::EcVersion v, char32_t o, char32_t n) {
        calls.push_back({v, o, n});
    });
    // Tibetan grew once, in 3.0, from ending at U+0FBF to ending at U+0FFF.
    uc::blockOf(0x0F00)->resizeHistory(sink); // Tibetan
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].version, uc::EcVersion::V_3_0);
    EXPECT_EQ(calls[0].oldEnd, 0x0FBFu);
    EXPECT_EQ(calls[0].newEnd, 0x0FFFu);
    calls.clear();
    // Basic Latin never changed size, so the sink must not be called.
    uc::blockOf(0x41)->resizeHistory(sink);
    EXPECT_TRUE(calls.empty());

    // Common and inherited characters take the script of their block
    EXPECT_EQ(cpAt(0x060C).ecScript, uc::EcScript::Zyyy);
    // U+060C is Common in the data, but its substituted script comes from its block and is Arabic.
    // Comparing addresses also shows that findScript returns a row of scriptInfo itself.
    EXPECT_EQ(&uc::scriptInfo[static_cast<int>(cpAt(0x060C).ecScriptSubstituted())],
              uc::findScript("Arab"));
    // A character that already has a real script keeps it in both the substituted and the
    // described view.
    EXPECT_EQ(cpAt(0x0410).ecScriptSubstituted(), uc::EcScript::Cyrl);
    EXPECT_EQ(cpAt(0x0410).ecScriptDescribed(), uc::EcScript::Cyrl);

    // Glagolitic has its own glyph style channel; Latin has none.
    EXPECT_EQ(cpAt(0x2C00).ecStyleChannel(), uc::EcGlyphStyleChannel::GLAG);
    EXPECT_EQ(cpAt(0x41).ecStyleChannel(), uc::EcGlyphStyleChannel::NONE);
}

TEST(UcData, ScriptsInOrder)
{
    // Row 0 is Zyyy, rows 1..13 are the pseudo-scripts in this fixed order, rows 14..189 are real
    // scripts, and row 190 is Zinh.
    EXPECT_EQ(uc::scriptInfo[0].id, "Zyyy");
    EXPECT_EQ(uc::scriptInfo[190].id, "Zinh");
    constexpr std::string_view pseudo[]{"ZARR", "ZMAT", "ZSYM", "ZDIN", "ZDIA", "ZKXI", "ZOLD",
                                        "ZVAR", "ZSHP", "ZPUN", "ZMUS", "ZEMO", "ZCJL"};
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(uc::scriptInfo[i + 1].id, pseudo[i]);
    EXPECT_EQ(uc::scriptInfo[14].id, "Adlm");
    EXPECT_EQ(uc::scriptInfo[189].id, "Zanb");
    // Starting at 15 compares rows 14..189 pairwise. The pseudo-script ids are left out because
    // they are not in sorted order (ZDIN comes after ZSYM).
    for (int i = 15; i < 190; ++i)
        EXPECT_LT(uc::scriptInfo[i - 1].id, uc::scriptInfo[i].id);

    // The rows the code names must be where the enumeration says
    constexpr std::pair<std::string_view, uc::EcScript> named[]{
        {"Copt", uc::EcScript::Copt}, {"Cyrl", uc::EcScript::Cyrl}, {"Egyp", uc::EcScript::Egyp},
        {"Grek", uc::EcScript::Grek}, {"Hani", uc::EcScript::Hani}, {"Hent", uc::EcScript::Hent},
        {"Hira", uc::EcScript::Hira}, {"Jurc", uc::EcScript::Jurc}, {"Kits", uc::EcScript::Kits},
        {"Latn", uc::EcScript::Latn}, {"Nshu", uc::EcScript::Nshu}, {"Ogam", uc::EcScript::Ogam},
        {"Seal", uc::EcScript::Seal}, {"Tang", uc::EcScript::Tang}, {"ZCJL", uc::EcScript::ZCJL},
    };
    // Each enumerator the code names must be the row that findScript finds for its id.
    for (auto [id, ec] : named)
        EXPECT_EQ(uc::findScript(id), &uc::scriptInfo[static_cast<int>(ec)]) << id;
    // Lookup works by the four-letter id only, so a full script name or an empty string gives
    // null.
    EXPECT_EQ(uc::findScript("Latin"), nullptr);
    EXPECT_EQ(uc::findScript(""), nullptr);

    // Hentaigana has its own row, the rest of the kana supplement stays where it was
    EXPECT_EQ(cpAt(0x1B002).ecScript, uc::EcScript::Hent);
    EXPECT_EQ(cpAt(0x1B001).ecScript, uc::EcScript::Hira);
    EXPECT_EQ(uc::scriptInfo[static_cast<int>(uc::EcScript::Hani)].specialKind,
              uc::Script::SPECIAL_HANI);
}

TEST(UcData, Versions)
{
    // Empty names belong to rows that are reachable only through an "e"-prefixed key, as the cases
    // show for rows 18 and 26. Row 0 is also empty and matches no key; the table has 33 rows in
    // all.
    constexpr std::string_view names[]{
        "",     "1.1",  "2.0",  "2.1",  "3.0", "3.1",  "3.2",  "4.0",  "4.1",  "5.0",  "5.1",
        "5.2",  "6.0",  "6.1",  "6.2",  "6.3", "7.0",  "8.0",  "",     "9.0",  "",     "10.0",
        "11.0", "12.0", "12.1", "13.0", "",    "14.0", "15.0", "15.1", "16.0", "17.0", "18.0"};
    ASSERT_EQ(uc::allVersions().size(), std::size(names));
    EXPECT_EQ(uc::versionInfo[1].date.year, 1993);
    EXPECT_EQ(uc::versionInfo[32].date.year, 2026);
    for (size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(uc::versionInfo[i].name, u8(names[i])) << i;

    struct Case
    {
        std::string_view key;
        int row; // -1 = not found
    };
    // A plain key matches only rows with that name, and an "e" key matches only emoji rows. So
    // "13.1" misses although "e13.1" hits row 26, and "e15.1" misses although a plain 15.1 row
    // exists.
    constexpr Case cases[]{
        {"", -1},      {"e", -1},  {"e13.1", 26}, {"13.1", -1}, // no Unicode 13.1
        {"e15.1", -1}, {"2.0", 2}, {"e2.0", 18},  {"18.0", 32}, {"1.1", 1},
    };
    for (auto c : cases) {
        auto v = uc::findVersion(c.key);
        // The pointer difference gives the row, and null maps to -1, so a hit and a miss are
        // checked the same way.
        EXPECT_EQ(v ? v - uc::versionInfo : -1, c.row) << c.key;
    }
}

TEST(UcData, PoolRoleCountsAndInvariants)
{
    std::map<uc::TextRole, int> counts;
    std::set<uint32_t> lists;
    int nEmpty = 0, nEgypNoName = 0, nLong = 0;
    for (size_t i = 0; i < uc::N_CPS; ++i) {
        const auto& cp = uc::cpInfo[i];
        // Offsets are collected to count distinct text lists; records that share a list share an
        // offset.
        lists.insert(cp.textOffset);
        int index = 0;
        bool hasMain = false;
        // With AutoName::NO the walk yields only stored texts, so index stays 0 for a record with
        // nothing stored.
        cp.traverseTexts(uc::AutoName::NO,
                         uc::TextSinkT([&](uc::TextRole role, std::u8string_view text) {
                             EXPECT_LE(role, uc::TextRole::LAST);
                             if (role == uc::TextRole::MAIN_NAME) {
                                 // When a main name is stored, it must be the first entry of the
                                 // list.
                                 EXPECT_EQ(index, 0) << std::hex << cp.code.value();
                                 hasMain = true;
                             }
                             // LEN2_FIRST is the length from which a text's size needs two bytes.
                             nLong += (text.size() >= uc::LEN2_FIRST);
                             ++counts[role];
                             ++index;
                             // Returning false keeps the walk going through every text.
                             return false;
                         }));
        nEmpty += (index == 0);
        if (!hasMain) {
            // only the automatically named scripts go without a name
            EXPECT_NO_THROW(cp.autoName()) << std::hex << cp.code.value();
            // Counts Egyptian hieroglyphs that have other texts but no stored name.
            nEgypNoName += (index > 0 && cp.ecScript == uc::EcScript::Egyp);
        }
    }
    // These exact counts pin the pool contents, so any change to the data tables moves them.
    EXPECT_EQ(counts[uc::TextRole::MAIN_NAME], 46'588);
    EXPECT_EQ(counts[uc::TextRole::HTML], 2'032);
    EXPECT_EQ(counts[uc::TextRole::EGYP_DESC], 4'395);
    EXPECT_EQ(counts[uc::TextRole::EGYP_EQUIV], 98);
    EXPECT_EQ(counts[uc::TextRole::EGYP_FUNCTION], 4'384);
    EXPECT_EQ(counts[uc::TextRole::EGYP_INDEX], 5'067);
    EXPECT_EQ(counts[uc::TextRole::EGYP_TRANSLIT], 4'218);
    EXPECT_EQ(nEmpty, 122'290);
    EXPECT_EQ(nEgypNoName, 3'995);
    // Distinct list offsets across all records, which is far fewer than N_CPS because lists are
    // shared.
    EXPECT_EQ(lists.size(), 50'584u);
    EXPECT_GT(nLong, 0) << "no text exercises the two-byte length";
    // The pool must start with a zero byte.
    EXPECT_EQ(uc::allStrings[0], 0);
}

TEST(UcData, Names)
{
    const auto& nul = cpAt(0);
    EXPECT_EQ(nul.getText(uc::TextRole::MAIN_NAME), u8"null");
    EXPECT_EQ(nul.getText(uc::TextRole::ABBREV), u8"NUL");
    // With drawField at 3, abbrev returns the stored abbreviation; the copy with all flags cleared
    // below shows that it then returns nothing.
    EXPECT_EQ(nul.drawField(), 3u);
    EXPECT_EQ(nul.abbrev(), u8"NUL");
    // getText gives an empty view when the record has no text in that role.
    EXPECT_EQ(cpAt(0x41).getText(uc::TextRole::ALT_NAME), u8"");
    EXPECT_EQ(cpAt(0x1F929).getText(uc::TextRole::EMOJI_NAME), u8"star-struck");

    // Aliases that only repeat the name with its abbreviation are left out
    std::vector<std::u8string_view> lfAliases;
    // Walks every stored text and keeps only the ALT_NAME entries, in pool order.
    cpAt(0x0A).traverseTexts(uc::AutoName::NO,
                             uc::TextSinkT([&](uc::TextRole role, std::u8string_view text) {
                                 if (role == uc::TextRole::ALT_NAME)
                                     lfAliases.push_back(text);
                                 return false;
                             }));
    EXPECT_EQ(lfAliases, (std::vector<std::u8string_view>{u8"new line", u8"end of line"}));
    EXPECT_EQ(cpAt(0x1F600).getText(uc::TextRole::EMOJI_NAME), u8""); // same as its name
    // DEP_INSTEAD holds the replacement for a deprecated character: U+2329 points to U+27E8.
    EXPECT_EQ(cpAt(0x2329).getText(uc::TextRole::DEP_INSTEAD), u8"\u27E8");

    // An abbreviation is shown only for characters drawn as one
    auto drawnPlain = nul;
    // Clearing every flag also clears drawField, which decides whether an abbreviation is shown.
    drawnPlain.flags = Flags<uc::Cfg>(uint16_t(0));
    EXPECT_EQ(drawnPlain.abbrev(), u8"");

    struct Case
    {
        char32_t code;
        const char* name;
    };
    constexpr Case cases[]{
        {0x4E00, "CJK unified ideograph-4E00"},
        {0xF900, "CJK compatibility ideograph-F900"},
        {0x2F800, "CJK compatibility ideograph-2F800"},
        {0x13460, "Egyptian hieroglyph-13460"},
        {0x41, "Latin capital letter A"},
        {0x61, "Latin small letter a"},
        {0xAC00, "Hangul syllable ga"},
    };
    // viewableName replaces the "#" of an automatic name with the hex code, so 0x4E00 becomes
    // "…-4E00". Hangul syllables instead come out with their syllable, not their code.
    for (auto c : cases)
        EXPECT_EQ(cpAt(c.code).viewableName(), QString::fromUtf8(c.name)) << c.name;
    // Ideographs store no main name; their name is automatic only.
    EXPECT_EQ(cpAt(0x4E00).explicitMainName(), u8"");
    EXPECT_EQ(cpAt(0x41).techName(), u8"Latin capital letter A");
    // A character with a stored name has no automatic one, so autoName throws.
    EXPECT_THROW(cpAt(0x41).autoName(), std::logic_error);
}

// An Egyptian hieroglyph with only Egyptian texts gets its automatic name first.
TEST(UcData, AutoNameComesBeforeFirstEntry)
{
    const auto& egyp = cpAt(0x13460);
    EXPECT_EQ(egyp.explicitMainName(), u8"");
    EXPECT_EQ(egyp.getText(uc::TextRole::MAIN_NAME), u8"Egyptian hieroglyph-#");
    std::vector<uc::TextRole> roles;
    auto sink = uc::TextSinkT([&](uc::TextRole role, std::u8string_view) {
        roles.push_back(role);
        return false;
    });
    // With AutoName::YES the automatic name comes first, followed by the stored Egyptian roles,
    // which all sort at or after EGYP_SHORT.
    egyp.traverseTexts(uc::AutoName::YES, sink);
    ASSERT_GE(roles.size(), 2u);
    EXPECT_EQ(roles[0], uc::TextRole::MAIN_NAME);
    EXPECT_GE(roles[1], uc::TextRole::EGYP_SHORT);

    // With a name of its own the walk delivers no automatic one
    roles.clear();
    // U+13000 stores its own name, so exactly one MAIN_NAME is delivered.
    cpAt(0x13000).traverseTexts(uc::AutoName::YES, sink);
    EXPECT_EQ(std::count(roles.begin(), roles.end(), uc::TextRole::MAIN_NAME), 1);

    // A walk that stops at the automatic name returns it
    auto stop = uc::TextSinkT(
        [](uc::TextRole r, std::u8string_view) { return r == uc::TextRole::MAIN_NAME; });
    // traverseTexts returns the text at which the sink answered true. With NO there is no
    // automatic name to stop at and nothing stored as MAIN_NAME, so the result is empty.
    EXPECT_EQ(cpAt(0x4E00).traverseTexts(uc::AutoName::YES, stop), u8"CJK unified ideograph-#");
    EXPECT_EQ(cpAt(0x4E00).traverseTexts(uc::AutoName::NO, stop), u8"");
}

// A record pointing into the middle of a text reads a letter as its role.
TEST(UcData, BrokenRoleShowsBracketedText)
{
    auto broken = cpAt(0x41);
    uint32_t off = broken.textOffset + 2; // the "L" of "Latin capital letter A"
    // textOffset is three bytes, least significant first.
    broken.textOffset = {uint8_t(off), uint8_t(off >> 8), uint8_t(off >> 16)};
    // The byte read as a role tag is 'L', which is 76, and it comes back in brackets instead of
    // stopping the lookup.
    EXPECT_EQ(broken.getText(uc::TextRole::MAIN_NAME), u8"[Wrong command 76]");
    EXPECT_EQ(broken.explicitMainName(), u8"[Wrong command 76]");
    int nCalls = 0;
    // The bad tag ends the walk after a single MAIN_NAME call that carries the bracketed text.
    auto r = broken.traverseTexts(uc::AutoName::NO, uc::TextSinkT([&](auto role, auto) {
                                      EXPECT_EQ(role, uc::TextRole::MAIN_NAME);
                                      ++nCalls;
                                      return false;
                                  }));
    EXPECT_EQ(r, u8"[Wrong command 76]");
    EXPECT_EQ(nCalls, 1);
}

TEST(UcData, Vs15Emoji)
{
    auto cp = cpAt(0x1F600); // grinning face, So
    struct Case
    {
        uc::EcCategory category;
        uint16_t flags;
        bool expected;
    };
    // Only category and flags matter. So with flags 5 gives true; adding 0x40, changing the
    // category or using 3 gives false; the 0x100 bit makes no difference.
    constexpr Case cases[]{
        {uc::EcCategory::So, 5, true},
        {uc::EcCategory::So, 5 | 0x40, false}, // text-default emoji
        {uc::EcCategory::Sm, 5, false},
        {uc::EcCategory::So, 3, false},
        {uc::EcCategory::So, 5 | 0x100, true}, // other flags do not matter
    };
    for (auto c : cases) {
        // Each case overwrites both fields of the same copy, so no case carries over into the
        // next.
        cp.ecCategory = c.category;
        cp.flags = Flags<uc::Cfg>(c.flags);
        EXPECT_EQ(cp.isVs15Emoji(), c.expected) << c.flags;
    }
    // U+0301, the combining acute accent, is a mark; 'A' is not.
    EXPECT_TRUE(cpAt(0x0301).isMark());
    EXPECT_FALSE(cpAt(0x41).isMark());
}

TEST(UcData, PrintCodes)
{
    char buf[10];
    // The arguments are buffer, size, write position and code; the call returns the new length.
    // "U+0041" and its terminator exactly fill 7 bytes.
    EXPECT_EQ(uc::appendUPLUS(buf, 7, 0, 0x41), 6u);
    EXPECT_STREQ(buf, "U+0041");
    // There is no room from position 6, so nothing is written and the length stays 6.
    EXPECT_EQ(uc::appendUPLUS(buf, 7, 6, 0x42), 6u);
    EXPECT_STREQ(buf, "U+0041");

    EXPECT_EQ(uc::appendUPLUS(buf, 10, 0, 0x41), 6u);
    // "+0042" is cut to "+00" so that it fits 10 bytes with its terminator, but the return value
    // is 11, the length the full text would have had.
    EXPECT_EQ(uc::appendUPLUS(buf, 10, 6, 0x42), 11u);
    EXPECT_STREQ(buf, "U+0041+00");
    // Starting at 11, past the buffer, writes nothing and returns 11 unchanged.
    EXPECT_EQ(uc::appendUPLUS(buf, 10, 11, 0x43), 11u);

    // appendPlus writes the bare hex code, without "U+".
    EXPECT_EQ(uc::appendPlus(buf, 10, 0, 0x1F600), 5u);
    EXPECT_STREQ(buf, "1F600");

    char big[40];
    // sprintPlus joins the codes of a UTF-32 string with '+' and returns the text length.
    EXPECT_EQ(uc::sprintPlus(big, sizeof(big), U"\U0001F468\u200D\U0001F469"), 16u);
    EXPECT_STREQ(big, "1F468+200D+1F469");
    // Empty input gives an empty string that is still terminated.
    EXPECT_EQ(uc::sprintPlus(big, sizeof(big), U""), 0u);
    EXPECT_STREQ(big, "");
}

TEST(UcData, NumericFracType)
{
    struct Case
    {
        uc::Numeric value;
        int expected;
    };
    // fracType gives 1 for a whole number (20/1), 2 for a unit fraction (1/2, 1/320), 3 for any
    // other fraction (5/2), and 0 for row 0 of allNumerics.
    const Case cases[]{
        {{5, 2, 0, 3}, 3},  {{1, 2, 0, 3}, 2},       {{1, 320, 0, 3}, 2},
        {{20, 1, 0, 3}, 1}, {uc::allNumerics[0], 0},
    };
    for (auto& c : cases)
        EXPECT_EQ(c.value.fracType(), c.expected) << c.value.num << "/" << c.value.denom;

    // Two CJK numerals carry a second value
    const auto& zhao = uc::allNumerics[cpAt(0x5146).ecNumeric];
    EXPECT_EQ(zhao.num, 1'000'000'000'000);
    EXPECT_EQ(zhao.altValue, 1'000'000);
    // U+00BD, one half, is stored as 1/2.
    const auto& half = uc::allNumerics[cpAt(0xBD).ecNumeric];
    EXPECT_EQ(half.num, 1);
    EXPECT_EQ(half.denom, 2);
}

// Two centuries side by side read as one garbled date unless the first carries its own note
TEST(UcData, FirstInscriptionDatesExplainTheirFirstCentury)
{
    int n = 0;
    for (auto& s : uc::scriptInfo) {
        // A CENTURY_FIRST_INSC dating prints its note after the first century, so every such
        // script must supply a custom note. At least one such script must exist for the check to
        // mean anything.
        if (s.dating.kind == uc::DatingKind::CENTURY_FIRST_INSC) {
            ++n;
            EXPECT_EQ(s.dating.stdNote, uc::StdNote::CUSTOM) << s.id;
        }
    }
    EXPECT_GT(n, 0);
}

// What a bidi page shows as "in Unicode" names Unicode's own classes and properties only
TEST(UcData, BidiTechTextsNameUnicodeClasses)
{
    std::ifstream f(GLYPHARY_UCD_DIR "/PropertyValueAliases.txt");
    ASSERT_TRUE(f) << "PropertyValueAliases.txt";
    // Bidi_M is a property name rather than a class value, so it is added by hand.
    std::set<std::string> known{"Bidi_M"};
    for (std::string line; std::getline(f, line);) {
        // A line such as "bc ; AL ; Arabic_Letter" gives its short alias, the field after the
        // first semicolon with leading blanks skipped.
        if (line.starts_with("bc ")) {
            const auto a = line.find_first_not_of(' ', line.find(';') + 1);
            // The alias ends at the next blank or semicolon.
            known.insert(line.substr(a, line.find_first_of(" ;", a) - a));
        }
    }
    // Guards against a file that yields almost no aliases.
    ASSERT_GT(known.size(), 20u);
    for (auto& b : uc::bidiClassInfo) {
        std::string words(reinterpret_cast<const char*>(b.techText.data()), b.techText.size());
        // U+00A0 and U+00AC (negation) are two bytes each, "…" three: all become blanks
        for (std::string_view sep : {"\xC2\xA0", "\xC2\xAC", "\xE2\x80\xA6", ",", "+"}) {
            // The search restarts from the beginning each time; every match becomes one space, so
            // the loop ends once none are left.
            for (auto p = words.find(sep); p != words.npos; p = words.find(sep))
                words.replace(p, sep.size(), " ");
        }
        std::istringstream ss(words);
        // Every remaining word must be a bidi class alias or Bidi_M.
        for (std::string w; ss >> w;)
            EXPECT_TRUE(known.contains(w)) << b.id << ": " << w;
    }
}

TEST(UcData, PropertyTables)
{
    EXPECT_EQ(uc::findCategory("Lu"), &uc::categoryInfo[static_cast<int>(uc::EcCategory::Lu)]);
    // Only two-letter categories have rows; the major class L does not.
    EXPECT_EQ(uc::findCategory("L"), nullptr);
    EXPECT_EQ(uc::findBreakInfo("UNK"), &uc::breakInfo[44]);
    EXPECT_EQ(uc::findBreakInfo("LF"), nullptr); // its code points carry BK
    EXPECT_EQ(cpAt(0x0A).breakClass, uc::BreakClass::BK);
    // There are 71 terms, and the last one is "status".
    EXPECT_EQ(uc::nTerms(), 71);
    EXPECT_EQ(uc::findTerm("status"), &uc::terms[70]);
    EXPECT_EQ(uc::findTerm("nope"), nullptr);
    EXPECT_EQ(cpAt(0x4E00).special1, 1); // radical one
    EXPECT_EQ(cpAt(0x13000).egypReliability(), uc::EgypReliability::CORE);
}
