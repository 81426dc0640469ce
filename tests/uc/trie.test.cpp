/*
 * Checks srh::TrieRoot, a trie over code points. add() stores a value and a NodeType at the end of
 * a sequence. find() follows one edge and returns the node together with the EmojiLevel of that
 * edge. decode() scans text into matches of value, start, length and level. Every decode case
 * shares the trie from makeTrie, while Insertion builds its own and walks it with find() to see
 * where add() and addUnknownFlags put nodes.
 */
#include "uc/trie.h"

#include <gtest/gtest.h>
#include <string>

using srh::EmojiLevel;
using srh::NodeType;

namespace {

using Trie = srh::TrieRoot<const char*>;
using Found = srh::Decoded<const char*>;

constexpr const char* RU = "flag RU";
constexpr const char* UNKNOWN = "unknown flag";
constexpr const char* GRIN = "grin";
constexpr const char* HEART = "heart";
constexpr const char* KEYCAP = "keycap 1";
constexpr const char* RAINBOW = "rainbow flag";
constexpr const char* WHITE_FLAG = "white flag";
constexpr const char* TRANSGENDER = "transgender flag";

// Regional indicators R and U, and the letters of an unknown pair.
constexpr char32_t RI_R = 0x1F1F7, RI_U = 0x1F1FA, RI_Q = 0x1F1F6;

// The white flag key and the two ZWJ sequences that extend it share a prefix, so decode must pick
// the longest path that ends on a value. addUnknownFlags runs after the RU pair exists, which
// keeps that pair on its own leaf.
Trie makeTrie()
{
    Trie t;
    t.add(U"\U0001F1F7\U0001F1FA", RU, NodeType::MAIN);
    t.add(U"\U0001F600", GRIN, NodeType::MAIN);
    t.add(U"\u2764\uFE0F", HEART, NodeType::MAIN);
    t.add(U"1\uFE0F\u20E3", KEYCAP, NodeType::MAIN);
    t.add(U"\U0001F3F3\uFE0F", WHITE_FLAG, NodeType::MAIN);
    t.add(U"\U0001F3F3\uFE0F\u200D\U0001F308", RAINBOW, NodeType::MAIN);
    t.add(U"\U0001F3F3\uFE0F\u200D\u26A7\uFE0F", TRANSGENDER, NodeType::MAIN);
    t.addUnknownFlags(UNKNOWN);
    return t;
}

} // namespace

TEST(Trie, Decode)
{
    auto trie = makeTrie();
    // Start and length count code points of the u32string, and an empty expected list means decode
    // reports nothing.
    struct Case
    {
        const char* reason;
        std::u32string text;
        std::vector<Found> expected;
    };
    // In the longest-match case the walk from index 0 passes the white flag, FE0F and ZWJ, then
    // finds no edge for x. It falls back to the white flag value, giving start 0 and length 2. The
    // heart at index 4 with its selector matches; the lone heart at index 6 does not, since its
    // key needs the selector. Likewise Q R U yields one unknown pair at index 0 and leaves U
    // unmatched.
    const Case cases[] = {
        {"real flag", {RI_R, RI_U}, {{RU, 0, 2, EmojiLevel::EXACT}}},
        {"unknown flag", {RI_Q, RI_Q}, {{UNKNOWN, 0, 2, EmojiLevel::UNKNOWN_FLAG}}},
        {"single regional indicator", {RI_R}, {}},
        {"no emoji", U"plain text", {}},
        {"after text", U"A \U0001F600", {{GRIN, 2, 1, EmojiLevel::EXACT}}},
        {"selector inside left out", U"1\u20E3", {{KEYCAP, 0, 2, EmojiLevel::NO_VS16}}},
        {"selector inside kept", U"1\uFE0F\u20E3", {{KEYCAP, 0, 3, EmojiLevel::EXACT}}},
        {"selector inside a ZWJ sequence left out",
         U"\U0001F3F3\u200D\U0001F308",
         {{RAINBOW, 0, 3, EmojiLevel::NO_VS16}}},
        {"final selector of a ZWJ sequence left out",
         U"\U0001F3F3\uFE0F\u200D\u26A7",
         {{TRANSGENDER, 0, 4, EmojiLevel::NO_VS16}}},
        {"final selector of a ZWJ sequence kept",
         U"\U0001F3F3\uFE0F\u200D\u26A7\uFE0F",
         {{TRANSGENDER, 0, 5, EmojiLevel::EXACT}}},
        {"both selectors left out",
         U"\U0001F3F3\u200D\u26A7",
         {{TRANSGENDER, 0, 3, EmojiLevel::NO_VS16}}},
        {"longest match, then the rest",
         U"\U0001F3F3\uFE0F\u200Dx\u2764\uFE0F\u2764",
         {{WHITE_FLAG, 0, 2, EmojiLevel::EXACT}, {HEART, 4, 2, EmojiLevel::EXACT}}},
        {"dead end, then an emoji at its own position",
         U"1\U0001F600",
         {{GRIN, 1, 1, EmojiLevel::EXACT}}},
        {"lone indicator then emoji", {RI_R, 0x1F600}, {{GRIN, 1, 1, EmojiLevel::EXACT}}},
        {"indicators pair up left to right",
         {RI_Q, RI_R, RI_U},
         {{UNKNOWN, 0, 2, EmojiLevel::UNKNOWN_FLAG}}},
        {"walk ends with the text", U"x1\uFE0F", {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(trie.decode(c.text), c.expected);
    }
}

TEST(Trie, Insertion)
{
    Trie t;
    EXPECT_TRUE(t.isEmpty());
    t.add(U"ab", "first", NodeType::MAIN);
    t.add(U"ab", "second", NodeType::ALTERNATE); // the last insertion wins
    t.add(U"a\uFE0Fc", "skip", NodeType::MAIN);
    t.add(U"ac", "direct", NodeType::MAIN); // an existing edge keeps its level

    auto a = t.find(U'a');
    ASSERT_TRUE(a.node);
    EXPECT_EQ(a.node->type, NodeType::NONE);
    auto b = a.node->find(U'b');
    ASSERT_TRUE(b.node);
    EXPECT_STREQ(b.node->value, "second");
    EXPECT_EQ(b.node->type, NodeType::ALTERNATE);
    auto c = a.node->find(U'c');
    ASSERT_TRUE(c.node);
    // The edge to c was made by the key with FE0F between a and c, so it carries NO_VS16, the
    // level decode reports when the text skips the selector.
    EXPECT_EQ(c.level, EmojiLevel::NO_VS16);
    EXPECT_STREQ(c.node->value, "direct");
    EXPECT_EQ(a.node->find(U'z').node, nullptr);

    // All unknown pairs share one leaf; known pairs keep their node.
    t.add(U"\U0001F1F7\U0001F1FA", RU, NodeType::MAIN);
    t.addUnknownFlags(UNKNOWN);
    auto r = t.find(RI_R);
    EXPECT_EQ(r.level, EmojiLevel::EXACT);
    EXPECT_STREQ(r.node->find(RI_U).node->value, RU);
    auto q = t.find(RI_Q);
    // Q has no known pair, so its only edge comes from addUnknownFlags and carries UNKNOWN_FLAG,
    // the level decode gives such flags.
    EXPECT_EQ(q.level, EmojiLevel::UNKNOWN_FLAG);
    EXPECT_EQ(q.node->find(RI_Q).node, r.node->find(RI_Q).node);
}
