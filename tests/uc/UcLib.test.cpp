/*
 * Checks the static library tree in uc::libNodes, a flat array where each node names its parent by
 * index and its children as a contiguous run that children() walks. The fixture tests read the
 * real tables and the Unicode data files under GLYPHARY_UCD_DIR. They cross-check the emoji branch
 * against emoji-test.txt and the region table, and every sequence against the variation and
 * named-sequence files. The plain TEST cases build loose nodes through node() to check emojiDraw,
 * emojiPrevVersion, viewableTitle and sprintUPLUS on chosen values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include <QFile>
#include <QString>

#include "CompletedData.h"
#include "uc/UcComplete.h"
#include "uc/UcCountries.h"
#include "uc/UcLib.h"

namespace {

using LibTree = CompletedData;

TEST_F(LibTree, RootAndItsFolders)
{
    // Row 0 is the root: its parent index is 0, its own row, and it has no sequence of its own,
    // only folders.
    const auto& root = uc::libNodes[0];
    EXPECT_EQ(root.iParent, 0);
    EXPECT_TRUE(root.value.empty());
    const std::u8string_view folders[] = {u8"Emoji",   u8"Typo",   u8"Numbers", u8"Latin",
                                          u8"Latin2",  u8"Latin3", u8"Cyrl1",   u8"Business",
                                          u8"Science", u8"Ui",     u8"Game",    u8"Strange"};
    // ASSERT rather than EXPECT, because the loop below indexes children() by position and a short
    // root would read past its run.
    ASSERT_EQ(root.nChildren, int(std::size(folders)));
    for (size_t i = 0; i < std::size(folders); ++i) {
        const auto& f = root.children()[i];
        EXPECT_TRUE(f.text == folders[i]) << i;
        // Folder text is a translation key rather than display text, hence TRANSLATE on each
        // folder.
        EXPECT_TRUE(f.flags.have(uc::Lfg::TRANSLATE)) << i;
    }
    // The emoji folder sits at row 1, straight after the root; later tests start their walks from
    // this row.
    EXPECT_EQ(uc::libNodes[1].nChildren, 10) << "emoji groups";
}

// Every row but the root is the child of exactly one node, in the contiguous range of its
// parent; every sequence is made of encoded code points; emoji carry emoji versions.
TEST_F(LibTree, ShapeAndContents)
{
    // Counts how many times each row turns up as some node's child, found by pointer difference
    // into uc::libNodes.
    std::vector<int> timesChild(uc::N_LIB_NODES);
    for (int i = 0; i < uc::N_LIB_NODES; ++i) {
        const auto& node = uc::libNodes[i];
        // A leaf marks its absent child run with -1.
        if (node.nChildren == 0) {
            EXPECT_EQ(node.iFirstChild, -1) << i;
        } else {
            // Children always lie after their parent, which rules out cycles; the second bound
            // keeps the run inside the array.
            ASSERT_GT(node.iFirstChild, i) << i;
            ASSERT_LE(node.iFirstChild + node.nChildren, uc::N_LIB_NODES) << i;
            for (const auto& child : node.children()) {
                EXPECT_EQ(child.iParent, i);
                ++timesChild[&child - uc::libNodes];
            }
        }
        // The range test comes first, so cpsByCode is never indexed past the last code point; a
        // null entry fails the check.
        for (auto c : node.value)
            ASSERT_TRUE(c < 0x110000 && uc::cpsByCode[c]) << i << ": " << std::hex << unsigned(c);
        // altValue must pass the same check as value.
        for (auto c : node.altValue)
            ASSERT_TRUE(c < 0x110000 && uc::cpsByCode[c]) << i << ": " << std::hex << unsigned(c);
        // Below the root, a node without a sequence is a folder and must be translated, and a node
        // with a sequence must not be.
        if (i > 0) {
            EXPECT_EQ(node.value.empty(), node.flags.have(uc::Lfg::TRANSLATE)) << i;
        }
    }
    // Across the whole library, exactly one row carries HAS_TEXT.
    auto described = std::count_if(uc::libNodes, uc::libNodes + uc::N_LIB_NODES,
                                   [](auto& n) { return n.flags.have(uc::Lfg::HAS_TEXT); });
    EXPECT_EQ(described, 1);
    // With the loop below, this means the root is nobody's child and every other row has exactly
    // one parent.
    EXPECT_EQ(timesChild[0], 0);
    for (int i = 1; i < uc::N_LIB_NODES; ++i)
        EXPECT_EQ(timesChild[i], 1) << i;

    // Emoji sit three levels under row 1 (group, subgroup, emoji), and only those leaves get their
    // version checked.
    for (const auto& group : uc::libNodes[1].children())
        for (const auto& sub : group.children())
            for (const auto& emoji : sub.children()) {
                EXPECT_GE(emoji.ecEmojiVersion, int(uc::EcVersion::V_6_0));
                EXPECT_LE(emoji.ecEmojiVersion, int(uc::EcVersion::V_18_0));
            }
}

// Pre-order depth-first walk: calls f on node, then on each descendant, with children taken in
// array order.
void walk(const uc::LibNode& node, const std::function<void(const uc::LibNode&)>& f)
{
    f(node);
    for (const auto& child : node.children())
        walk(child, f);
}

// The emoji tree holds every fully-qualified emoji and component of the emoji test data, and
// every region flag among them has a row in the region table.
TEST_F(LibTree, EmojiAgreeWithTestData)
{
    // A line counts when it is not a comment and its status is fully-qualified or component; other
    // statuses are left out of the tree.
    QFile file(GLYPHARY_UCD_DIR "/emoji/emoji-test.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    int nListed = 0;
    while (!file.atEnd()) {
        auto line = file.readLine();
        if (!line.startsWith('#') &&
            (line.contains("; fully-qualified") || line.contains("; component")))
            ++nListed;
    }
    int nEmoji = 0, nFlags = 0;
    // Folder rows in the emoji branch have an empty value and are skipped, so nEmoji counts only
    // sequences.
    walk(uc::libNodes[1], [&](const uc::LibNode& n) {
        if (n.value.empty())
            return;
        ++nEmoji;
        // Regional indicators U+1F1E6 to U+1F1FF stand for the letters A to Z, and a flag is a
        // pair of them. For example, U+1F1FA and U+1F1F8 lie 0x14 and 0x12 past the base, giving
        // 'U' and 'S'.
        auto isRegion = [](char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; };
        if (n.value.size() == 2 && isRegion(n.value[0]) && isRegion(n.value[1])) {
            ++nFlags;
            auto key =
                cou::twoLetters(char('A' + n.value[0] - 0x1F1E6), char('A' + n.value[1] - 0x1F1E6));
            EXPECT_NE(cou::find(key), nullptr)
                << n.value[0] - 0x1F1E6 << " " << n.value[1] - 0x1F1E6;
        }
    });
    // Only the totals are compared, not which sequences make them up.
    EXPECT_EQ(nEmoji, nListed);
    // Every flag found has a region row and the totals agree.
    EXPECT_EQ(nFlags, cou::N_COUNTRIES);
}

// Builds a loose node that belongs to no tree, so LibNode methods can be tested on chosen values;
// the fields are filled in aggregate order.
uc::LibNode node(std::u32string_view value, uc::Lfg flags = {}, std::u8string_view text = {})
{
    return {value, text, 0, 0, -1, Flags<uc::Lfg>(flags), 0, {}};
}

TEST(LibNode, EmojiDraw)
{
    struct Case
    {
        std::u32string_view value;
        uc::Lfg flags;
        uc::EmojiDraw expected;
    };
    // Per these cases, a two-code sequence follows its selector. VS15 gives TEXT, and VS16 gives
    // GRAPHIC with GRAPHIC_EMOJI or CONSERVATIVE without it. The three-code case is GRAPHIC
    // despite its VS15.
    const Case cases[] = {
        {U"\u270C\uFE0E", uc::Lfg::GRAPHIC_EMOJI, uc::EmojiDraw::TEXT}, // VS15 wins
        {U"\u270C\uFE0F", uc::Lfg::GRAPHIC_EMOJI, uc::EmojiDraw::GRAPHIC},
        {U"\u270C\uFE0F", {}, uc::EmojiDraw::CONSERVATIVE},
        {U"\u270C\uFE0E\u0301", uc::Lfg::GRAPHIC_EMOJI, uc::EmojiDraw::GRAPHIC}, // three codes
    };
    for (const auto& c : cases)
        EXPECT_EQ(node(c.value, c.flags).emojiDraw(), c.expected) << int(c.value.size());
}

TEST(LibNode, EmojiPrevVersion)
{
    auto n = node(U"\U0001F600");
    // The previous version is the one just below, except that version 0 maps to itself: 2 gives 1,
    // 32 gives 31, and both 1 and 0 give 0.
    for (auto [version, prev] : {std::pair{0, 0}, {1, 0}, {2, 1}, {32, 31}}) {
        n.ecEmojiVersion = uint8_t(version);
        EXPECT_EQ(&n.emojiPrevVersion(), &uc::versionInfo[prev]) << version;
    }
}

TEST_F(LibTree, ViewableTitle)
{
    // 12 code points: U+XXXX and 11 times +XXXX need 61 bytes, the buffer holds 50
    const std::u32string_view longSeq = U"ABCDEFGHIJKL";
    auto codes = node(longSeq, uc::Lfg::CODE_AS_NAME);
    // The cut keeps 49 characters plus the terminator: 6 for U+0041, 40 for +0042 to +0049, and 3
    // for the partial +00.
    EXPECT_EQ(codes.viewableTitle(uc::TitleMode::CODES),
              "U+0041+0042+0043+0044+0045+0046+0047+0048+0049+00");
    const QString nameOfA = uc::cpsByCode[0x41]->viewableName();
    EXPECT_FALSE(nameOfA.isEmpty());
    // CODE_AS_NAME matters only in CODES mode; in NAME mode the node shows the name of its first
    // code point.
    EXPECT_EQ(codes.viewableTitle(uc::TitleMode::NAME), nameOfA);

    // The node's own text wins over its codes; with neither text nor CODE_AS_NAME, even CODES mode
    // shows the first code point's name.
    EXPECT_EQ(node(U"AB", {}, u8"named").viewableTitle(uc::TitleMode::CODES), "named");
    EXPECT_EQ(node(U"AB").viewableTitle(uc::TitleMode::CODES), nameOfA);
    EXPECT_EQ(node(U"").viewableTitle(uc::TitleMode::NAME), "");
    // A translated folder with no translation falls back to its key wrapped as [Lib.Group.<text>].
    EXPECT_EQ(node(U"", uc::Lfg::TRANSLATE, u8"NoSuchFolder").viewableTitle(uc::TitleMode::NAME),
              "[Lib.Group.NoSuchFolder]");
}

TEST(LibNode, SprintUplusKeepsToItsBuffer)
{
    char buf[12];
    auto n = node(U"\U0001F468\u200D\U0001F469");
    // The returned count equals the 12-byte buffer size, and the text stops after "+200" so that
    // its terminator fills the last byte.
    EXPECT_EQ(n.sprintUPLUS(buf, sizeof(buf)), 12u);
    EXPECT_STREQ(buf, "U+1F468+200");
}

// No sequence is two nodes: the sequence search, uc::findEmoji and "find in library" each need
// one node per sequence.
TEST_F(LibTree, NoSequenceIsTwoNodes)
{
    std::map<std::u32string_view, int> rowOf;
    for (int i = 0; i < uc::N_LIB_NODES; ++i) {
        const auto& v = uc::libNodes[i].value;
        if (v.empty())
            continue;
        // try_emplace keeps the first row it saw, so on a duplicate the message names both rows.
        auto [it, isNew] = rowOf.try_emplace(v, i);
        EXPECT_TRUE(isNew) << "rows " << it->second << " and " << i;
    }
}

// Every sequence of the Unicode variation and named-sequence files is a node.
TEST_F(LibTree, SequencesOfTheUnicodeFiles)
{
    std::map<std::u32string, const uc::LibNode*> nodeOf;
    // Keys are copied so the map owns them; a repeated sequence would overwrite an earlier one,
    // which the previous test rules out.
    for (const auto& n : uc::allLibNodes())
        if (!n.value.empty())
            nodeOf[std::u32string(n.value)] = &n;
    struct File
    {
        const char* name;
        // The semicolon field that holds the code points: 0 in the variation files, and 1 in
        // NamedSequences.txt, where the name comes first.
        int codesField;
        int nSequences;
    };
    const File files[] = {
        {"/StandardizedVariants.txt", 0, 435 + 1002},
        {"/emoji/emoji-variation-sequences.txt", 0, 742},
        {"/NamedSequences.txt", 1, 461},
    };
    for (const auto& f : files) {
        QFile file(QString(GLYPHARY_UCD_DIR) + f.name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << f.name;
        int nSeen = 0;
        while (!file.atEnd()) {
            // Drops comment tails and blank lines, so only data lines are parsed and counted.
            auto line = QString::fromUtf8(file.readLine()).section('#', 0, 0).trimmed();
            if (line.isEmpty())
                continue;
            std::u32string seq;
            for (const auto& code :
                 line.section(';', f.codesField, f.codesField).split(' ', Qt::SkipEmptyParts))
                seq += char32_t(code.toUInt(nullptr, 16));
            ++nSeen;
            EXPECT_TRUE(nodeOf.contains(seq)) << f.name << ": " << line.toStdString();
        }
        // The fixed totals catch a file that parses to fewer or more lines than expected, which
        // the per-line check alone would miss.
        EXPECT_EQ(nSeen, f.nSequences) << f.name;
    }
}

} // namespace
