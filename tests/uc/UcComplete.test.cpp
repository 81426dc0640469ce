/*
 * Tests the completion pass that fills the lookup arrays and the counters of blocks, scripts,
 * versions and properties. The first group runs on the program's completed data and recounts
 * everything from the raw records. ClassifyEmoji is exercised on hand-written sequences, both
 * valid and faulty. The last group runs the pass on small writable copies from TableCopies, breaks
 * one thing at a time, and compares the std::logic_error message, or the printed warning, word for
 * word.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <stdexcept>
#include <vector>

#include "CompletedData.h"
#include "TableCopies.h"
#include "uc/UcComplete.h"
#include "uc/UcTables.h"

namespace {

// Turns an enum value into an index into its row table or into a counting vector sized like that
// table.
template <class Enum> size_t ix(Enum x)
{
    return static_cast<size_t>(x);
}

using CompleteData = CompletedData;

TEST_F(CompleteData, LookupArrays)
{
    // cpsByCode maps a code point to its record, or to null where none exists. blocksByCode16 maps
    // each 16-code-point slice (code >> 4) to a block index, or to -1 when the slice lies in no
    // block. For example, slice 0x2FE covers U+2FE0..U+2FEF.
    ASSERT_NE(uc::cpsByCode[0x41], nullptr);
    EXPECT_EQ(char32_t(uc::cpsByCode[0x41]->code), U'A');
    EXPECT_EQ(uc::cpsByCode[0x378], nullptr);
    EXPECT_EQ(uc::blocksByCode16[0x2FE], -1);
    for (const auto& cp : std::span(uc::cpInfo, uc::N_CPS))
        ASSERT_EQ(uc::cpsByCode[cp.code], &cp);
    for (size_t i = 0; i < uc::N_BLOCKS; ++i) {
        const auto& b = uc::blocks[i];
        // Both ends of every block must map back to that block. A block U+0100..U+017F checks
        // slices 0x10 and 0x17.
        EXPECT_EQ(uc::blocksByCode16[b.startingCp >> 4], int(i));
        EXPECT_EQ(uc::blocksByCode16[b.endingCp >> 4], int(i));
    }
}

TEST_F(CompleteData, BlockCounters)
{
    int total = 0;
    for (const auto& b : uc::blocks) {
        // Every block needs at least one record, and its first and last allocated records must lie
        // within its bounds.
        ASSERT_NE(b.firstAllocated, nullptr) << unsigned(b.startingCp);
        EXPECT_LE(b.startingCp, char32_t(b.firstAllocated->code));
        EXPECT_LE(char32_t(b.lastAllocated->code), b.endingCp);
        EXPECT_LE(b.ecVersion, b.ecLastVersion);
        total += b.nChars;
    }
    // Each record falls in exactly one block, so block counts add up to N_CPS. Plane record counts
    // must do the same, and a plane can hold no more records than code points.
    EXPECT_EQ(total, int(uc::N_CPS));

    int planeRecords = 0;
    for (const auto& p : uc::planeInfo) {
        EXPECT_LE(p.nRecords, p.nCps);
        planeRecords += p.nRecords;
    }
    EXPECT_EQ(planeRecords, int(uc::N_CPS));
}

// Everything below is recounted here from the raw records and compared with the pass.
TEST_F(CompleteData, PropertyCountersMatchRecords)
{
    std::vector<int> cats(std::size(uc::categoryInfo)), bidis(std::size(uc::bidiClassInfo)),
        breaks(std::size(uc::breakInfo)), scripts(uc::N_SCRIPTS);
    // std::min keeps the earliest version seen, which holds only if the start value compares no
    // lower than any real version.
    std::vector<uc::EcVersion> firstVersion(uc::N_SCRIPTS, uc::EcVersion::NO_VALUE);
    std::vector<int> plane(uc::N_SCRIPTS, -1);
    for (const auto& cp : std::span(uc::cpInfo, uc::N_CPS)) {
        ++cats[ix(cp.ecCategory)];
        ++bidis[ix(cp.ecBidiClass)];
        ++breaks[ix(cp.breakClass)];
        auto s = ix(cp.ecScript);
        ++scripts[s];
        firstVersion[s] = std::min(firstVersion[s], cp.ecVersion);
        // A script's plane is taken from its first record in table order. code >> 16 gives the
        // plane, so U+10330 gives 1.
        if (plane[s] < 0)
            plane[s] = cp.code >> 16;
    }
    for (size_t i = 0; i < cats.size(); ++i)
        EXPECT_EQ(uc::categoryInfo[i].nChars, cats[i]) << uc::categoryInfo[i].id;
    for (size_t i = 0; i < bidis.size(); ++i)
        EXPECT_EQ(uc::bidiClassInfo[i].nChars, bidis[i]) << uc::bidiClassInfo[i].id;
    for (size_t i = 0; i < breaks.size(); ++i)
        EXPECT_EQ(uc::breakInfo[i].nChars, breaks[i]) << uc::breakInfo[i].id;

    // Coptic's recounted version is replaced by what the pass stores, so the loop below checks
    // every other script purely against the records.
    firstVersion[ix(uc::EcScript::Copt)] = uc::EcVersion::V_4_1;
    for (size_t i = 0; i < scripts.size(); ++i) {
        const auto& s = uc::scriptInfo[i];
        EXPECT_EQ(s.nChars, scripts[i]) << s.id;
        EXPECT_EQ(s.ecVersion, firstVersion[i]) << s.id;
        EXPECT_EQ(s.plane, plane[i]) << s.id;
    }
    // Coptic is older than its script: the 4.1 row counts its 4.1 letters as a new script
    EXPECT_EQ(uc::scriptInfo[ix(uc::EcScript::Copt)].ecVersion, uc::EcVersion::V_4_1);
}

TEST_F(CompleteData, VersionStatisticsMatchRecords)
{
    // newScriptCps counts records whose script first appears in their own version, leaving Hani,
    // Zyyy and Zinh out. newScripts counts, per first version, the scripts without NOT_NEW.
    std::vector<int> perVersion(uc::N_VERSIONS), newScriptCps(uc::N_VERSIONS),
        newScripts(uc::N_VERSIONS);
    for (const auto& cp : std::span(uc::cpInfo, uc::N_CPS)) {
        ++perVersion[ix(cp.ecVersion)];
        const auto& s = uc::scriptInfo[ix(cp.ecScript)];
        if (cp.ecScript != uc::EcScript::Hani && cp.ecScript != uc::EcScript::Zyyy &&
            cp.ecScript != uc::EcScript::Zinh && s.ecVersion == cp.ecVersion)
            ++newScriptCps[ix(cp.ecVersion)];
    }
    for (const auto& s : uc::scriptInfo)
        if (!s.flags.have(uc::Sfg::NOT_NEW))
            ++newScripts[ix(s.ecVersion)];

    int running = 0, runningScripts = 0;
    for (int i = 0; i < uc::N_VERSIONS; ++i) {
        const auto& st = uc::versionInfo[i].stats;
        running += perVersion[i];
        runningScripts += newScripts[i];
        // The five counters split a version's new records with no overlap, so their sum must equal
        // the recount for that version.
        EXPECT_EQ(st.nNewHani + st.nNewScripts + st.nNewOldScripts + st.nNewFormat +
                      st.nNewOtherCommon,
                  perVersion[i])
            << i;
        EXPECT_EQ(st.nNewScripts, newScriptCps[i]) << i;
        EXPECT_EQ(st.nNewScriptsCount, newScripts[i]) << i;
        // nScriptsTotal is a running sum over versions, not a per-version count.
        EXPECT_EQ(st.nScriptsTotal, runningScripts) << i;
        // Only at index 1 does the total exceed the running record count, by 6656, which is the
        // number V_1_1 reports as nRemovedLater. From the next version on, totals match the
        // records again, and V_18_0 reaches N_CPS.
        EXPECT_EQ(st.nTotal, running + (i == 1 ? 6656 : 0)) << i;
        EXPECT_EQ(int(st.ecSelf), i);
    }
    EXPECT_EQ(uc::versionInfo[ix(uc::EcVersion::V_1_1)].stats.nRemovedLater, 6656);
    EXPECT_EQ(uc::versionInfo[ix(uc::EcVersion::V_18_0)].stats.nTotal, int(uc::N_CPS));
}

TEST_F(CompleteData, EmojiTotalsMatchLibrary)
{
    // Every counted emoji node adds to the running total, hair sequences apart.
    int nCounted = 0;
    // Recursively counts every library node that has a value, starting below libNodes[1].
    std::function<void(const uc::LibNode&)> walk = [&](const uc::LibNode& node) {
        // Returning here skips the node's whole subtree, not just the node.
        if (node.flags.have(uc::Lfg::NO_COUNTER))
            return;
        if (!node.value.empty())
            ++nCounted;
        for (const auto& child : node.children())
            walk(child);
    };
    walk(uc::libNodes[1]);
    int nHair = 0;
    // Hair sequences are counted in the library walk but not in nEmojiTotal, so both nHair entries
    // of every version are added back before comparing.
    for (const auto& v : uc::versionInfo)
        nHair += v.stats.emoji.nHair[0] + v.stats.emoji.nHair[1];
    const auto& last = uc::versionInfo[uc::N_VERSIONS - 1].stats;
    EXPECT_EQ(last.nEmojiTotal + nHair, nCounted);
    EXPECT_GT(last.nColouredTotal, 0);
    // In V_6_0, old and new single characters plus flags and keycaps must make up the whole emoji
    // total.
    EXPECT_EQ(uc::versionInfo[ix(uc::EcVersion::V_6_0)].stats.emoji.nOldChar +
                  uc::versionInfo[ix(uc::EcVersion::V_6_0)].stats.emoji.nNewChar,
              uc::versionInfo[ix(uc::EcVersion::V_6_0)].stats.nEmojiTotal -
                  uc::versionInfo[ix(uc::EcVersion::V_6_0)].stats.emoji.nFlag -
                  uc::versionInfo[ix(uc::EcVersion::V_6_0)].stats.emoji.nKeycap)
        << "emoji 0.6 had only single characters, flags and keycaps";
}

TEST(ClassifyEmoji, Classes)
{
    struct Case
    {
        std::u32string_view seq;
        uc::EmojiClass ecClass;
        bool skin;
    };
    // Per these cases, skin tone is reported for single, rightward and person sequences but not
    // for a multiracial couple. A person joined to a gender sign is OTHER_ZWJ rather than
    // GENDERED.
    const Case cases[] = {
        {U"", uc::EmojiClass::NONE, false},
        {U"\U0001F600", uc::EmojiClass::SINGLE, false},
        {U"\U0001F44D\U0001F3FB", uc::EmojiClass::SINGLE, true},
        {U"\u2764\uFE0F", uc::EmojiClass::VS16, false},
        {U"\U0001F1FA\U0001F1E6", uc::EmojiClass::FLAG, false},
        {U"#\uFE0F\u20E3", uc::EmojiClass::KEYCAP, false},
        {U"\U0001F468\u200D\U0001F9B0", uc::EmojiClass::HAIR, false},
        {U"\U0001F408\u200D\u2B1B", uc::EmojiClass::COLOURED, false},
        {U"\U0001F468\u200D\U0001F469\u200D\U0001F467", uc::EmojiClass::FAMILY, false},
        {U"\U0001F6B6\u200D\u27A1\uFE0F", uc::EmojiClass::RIGHTWARD, false},
        {U"\U0001F6B6\U0001F3FD\u200D\u27A1\uFE0F", uc::EmojiClass::RIGHTWARD, true},
        {U"\U0001F46E\u200D\u2640\uFE0F", uc::EmojiClass::GENDERED, false},
        {U"\U0001F9D1\u200D\u2640\uFE0F", uc::EmojiClass::OTHER_ZWJ, false}, // person + sign
        {U"\U0001F9D1\U0001F3FB\u200D\U0001F373", uc::EmojiClass::PERSON, true},
        {U"\U0001F9D1\U0001F3FB\u200D\U0001F91D\u200D\U0001F9D1\U0001F3FC",
         uc::EmojiClass::MULTIRACIAL, false},
        {U"\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F",
         uc::EmojiClass::TAG_FLAG, false},
        {U"\U0001F3F3\uFE0F\u200D\U0001F308", uc::EmojiClass::OTHER_ZWJ, false},
    };
    for (const auto& c : cases) {
        auto r = uc::detail::classifyEmoji(c.seq);
        EXPECT_EQ(r.ecClass, c.ecClass) << int(c.seq[0]);
        EXPECT_EQ(r.hasSkinTone, c.skin) << int(c.seq[0]);
    }
}

TEST(ClassifyEmoji, Errors)
{
    struct Case
    {
        std::u32string_view seq;
        const char* message;
    };
    // Each faulty sequence must throw std::logic_error, and EXPECT_STREQ demands the message match
    // character for character.
    const Case cases[] = {
        {U"\U0001F468\U0001F469", "Unknown non-ZWJ sequence"},
        {U"\U0001F44D\U0001F3FB\U0001F3FB", "Multiracial w/o ZWJ?"},
        {U"\U0001F44D\U0001F3FB\u2764", "Strange non-ZWJ sequence with skintone?"},
        {U"\U0001F468\u200D\U0001F469\U0001F467", "Multi-person emoji should have emough ZWJs"},
        {U"\U0001F468\U0001F3FB\u200D\U0001F469\u200D\U0001F467",
         "Couples/families are either mutiracial or neutral"},
    };
    for (const auto& c : cases) {
        try {
            uc::detail::classifyEmoji(c.seq);
            ADD_FAILURE() << "no exception: " << c.message;
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// Small tables around two blocks, with the program's property rows copied so that the pass
// may index them freely.
struct SmallTables : TableCopies
{
    // Builds a minimal Latin letter record. The code is stored as three bytes, low byte first, so
    // 0x101 becomes {0x01, 0x01, 0x00}.
    static uc::Cp record(char32_t code)
    {
        uc::Cp cp{};
        cp.code = {uint8_t(code), uint8_t(code >> 8), uint8_t(code >> 16)};
        cp.ecCategory = uc::EcCategory::Lu;
        cp.ecVersion = uc::EcVersion::V_1_1;
        cp.ecBidiClass = uc::EcBidiClass::L;
        cp.ecScript = uc::EcScript::Latn;
        cp.breakClass = uc::BreakClass::AL;
        return cp;
    }

    // The icon's continent is copied from the Latin script row so the pass finds no continent
    // mismatch unless a test changes it.
    static uc::Block block(char32_t start, char32_t end, char32_t subj)
    {
        uc::Block b{};
        b.startingCp = start;
        b.endingCp = end;
        b.synthIcon.subj = subj;
        b.synthIcon.ecContinent = uc::scriptInfo[ix(uc::EcScript::Latn)].ecContinent;
        b.name = u8"Test";
        b.ecScript = uc::EcScript::Latn;
        b.alphaKey = {uc::EcScript::Latn, 'A'};
        b.ecVersion = uc::EcVersion::NO_VALUE;
        return b;
    }

    // Two records fall in the first block and one in the second, giving every block at least one
    // record.
    std::vector<uc::Cp> cps{record(0x41), record(0x42), record(0x101)};

    SmallTables()
    {
        blocks = {block(0x0, 0x7F, 0x41), block(0x100, 0x17F, 0x101)};
        // Every slice starts as a stale 7, so the tests can see the pass overwrite slices, such as
        // slice 8 (U+0080..U+008F, between the blocks), with -1.
        std::fill(byCode16.begin(), byCode16.end(), int16_t{7});
    }

    void run() { TableCopies::run(cps, {}); }
};

TEST(BrokenTables, SoundFixtureCompletes)
{
    SmallTables t;
    // A stale pointer in the last slot must be cleared by the pass, because no record has that
    // code.
    t.byCode[0x10FFFF] = &t.cps[0]; // left by an earlier run
    t.run();
    EXPECT_EQ(t.byCode[0x10FFFF], nullptr);
    auto& blocks = t.blocks;
    auto& cps = t.cps;
    auto& byCode = t.byCode;
    auto& byCode16 = t.byCode16;
    auto& planes = t.planes;
    // Block 0 holds A and B. Plane 0's nCps is 0x80 + 0x80, the sizes of the two blocks.
    EXPECT_EQ(blocks[0].nChars, 2);
    EXPECT_EQ(blocks[1].firstAllocated, &cps[2]);
    EXPECT_EQ(byCode[0x101], &cps[2]);
    EXPECT_EQ(byCode16[0x8], -1);
    EXPECT_EQ(planes[0].nCps, 0x100);
}

TEST(BrokenTables, ThrowTheirMessages)
{
    struct Case
    {
        const char* fault;
        std::function<void(SmallTables&)> breakIt;
        const char* message;
    };
    // Each case breaks one thing in fresh tables. A block ending before it starts raises the same
    // plane message as a block past U+10FFFF, and the second icon subject is range-checked too.
    const Case cases[] = {
        {"block without records", [](SmallTables& t) { t.cps.pop_back(); },
         "Block w/o chars leaked into data!"},
        {"block past U+10FFFF",
         [](SmallTables& t) { t.blocks[1] = SmallTables::block(0x110000, 0x11007F, 0x110000); },
         "Block with a strange plane leaked into data!"},
        {"block end before its start", [](SmallTables& t) { t.blocks[1].endingCp = 0xFF; },
         "Block with a strange plane leaked into data!"},
        {"icon outside the block", [](SmallTables& t) { t.blocks[1].synthIcon.subj = 0x41; },
         "Synthesized icon is not within block Test"},
        {"second icon outside the block",
         [](SmallTables& t) { t.blocks[0].synthIcon.subj2 = 0x101; },
         "Synthesized icon is not within block Test"},
        {"icon without a record", [](SmallTables& t) { t.blocks[1].synthIcon.subj = 0x102; },
         "Synthesized icon points to bad char!"},
        {"record outside every block",
         [](SmallTables& t) { t.cps.push_back(SmallTables::record(0x200)); },
         "[completeData] Character U+0200 is outside every block"},
        {"record past U+10FFFF",
         [](SmallTables& t) { t.cps.push_back(SmallTables::record(0x110000)); },
         "[completeData] Character U+110000 is outside every block"},
    };
    for (const auto& c : cases) {
        // Fresh tables per case keep one break from leaking into the next case.
        SmallTables t;
        c.breakIt(t);
        try {
            t.run();
            ADD_FAILURE() << "no exception: " << c.fault;
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), c.message) << c.fault;
        }
    }
}

TEST(BrokenTables, IconWithoutContinentIsNotChecked)
{
    SmallTables t;
    // U+0041 lies outside block 1, yet with MISSING_CONTINENT set the pass raises nothing.
    t.blocks[1].synthIcon.subj = 0x41;
    t.blocks[1].synthIcon.flags.set(uc::Ifg::MISSING_CONTINENT);
    EXPECT_NO_THROW(t.run());
}

TEST(BrokenTables, ContinentMismatchIsOnlyPrinted)
{
    SmallTables t;
    auto& icon = t.blocks[1].synthIcon;
    // Steps to the next continent modulo N_CONTINENTS so it always differs from Latin's. The pass
    // then prints the block name instead of throwing.
    icon.ecContinent = uc::EcContinent((ix(icon.ecContinent) + 1) % uc::N_CONTINENTS);
    testing::internal::CaptureStdout();
    EXPECT_NO_THROW(t.run());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Continent mismatch: Test\n");
}

} // namespace
