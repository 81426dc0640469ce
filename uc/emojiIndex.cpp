/*
 * Indexes the library's graphic emoji for search: a trie of every sequence, and a map from single
 * code points to their nodes. Both are filled lazily by ensureEmojiSearch, which each lookup calls
 * first; a non-empty trie marks the work as done. Couples and families also get alternate entries
 * with the man/woman or boy/girl places exchanged, so either order finds the same node.
 */
#include "uc/emojiIndex.h"

#include <stdexcept>
#include <string>
#include <unordered_map>

#include "uc/EmojiCodes.h"
#include "uc/GetCp.h"
#include "uc/UcLib.h"

// One shared node for every regional-indicator pair that is no library flag; it has no children.
const uc::LibNode uc::UNKNOWN_FLAG{
    .value = U"\uE001",
    .text = u8"???",
    .iParent = 0,
    .nChildren = 0,
    .iFirstChild = -1,
    .flags = Lfg::GRAPHIC_EMOJI | Lfg::NOT_IN_LIBRARY,
    .ecEmojiVersion = 0,
    .altValue = {},
};

namespace {

using uc::emoji::BOY, uc::emoji::GIRL, uc::emoji::MAN, uc::emoji::WOMAN;

srh::TrieRoot<const uc::LibNode*> trieRoot;
std::unordered_map<char32_t, const uc::LibNode*> singleChars;

bool isSkinAfter(std::u32string_view text, size_t pos)
{
    return pos + 1 < text.size() && uc::emoji::isSkinTone(text[pos + 1]);
}

// Exchanges the first a and the first b, with the skin tones that follow them.
void swapTwo(std::u32string& text, char32_t a, char32_t b)
{
    auto posA = text.find(a);
    if (posA == text.npos)
        throw std::logic_error("[swapTwo] Char A not found");
    auto posB = text.find(b);
    if (posB == text.npos)
        throw std::logic_error("[swapTwo] Char B not found");
    // Both or neither must carry a skin tone, because each tone moves with its person. Example:
    // MAN TONE1 ZWJ WOMAN TONE3 becomes WOMAN TONE3 ZWJ MAN TONE1.
    bool skinA = isSkinAfter(text, posA);
    bool skinB = isSkinAfter(text, posB);
    if (skinA && !skinB)
        throw std::logic_error("[swapTwo] A is skintone, B isn't");
    if (!skinA && skinB)
        throw std::logic_error("[swapTwo] A isn't skintone, B is");
    std::swap(text[posA], text[posB]);
    if (skinA)
        std::swap(text[posA + 1], text[posB + 1]);
}

void addSwapped(std::u32string_view seq, const uc::LibNode* node, char32_t a, char32_t b)
{
    std::u32string copy(seq);
    swapTwo(copy, a, b);
    trieRoot.add(copy, node, srh::NodeType::ALTERNATE);
}

} // namespace

void uc::ensureEmojiSearch()
{
    if (!trieRoot.isEmpty())
        return;
    for (auto& node : allLibNodes()) {
        if (node.value.empty() || !node.flags.have(Lfg::GRAPHIC_EMOJI))
            continue;
        bool isCouple = node.flags.have(Lfg::COUPLE);
        bool isFamily = node.flags.have(Lfg::FAMILY);
        if (node.flags.have(Lfg::SEQ_INDEXED)) {
            trieRoot.add(node.value, &node, srh::NodeType::MAIN);
            if (node.altValue.empty()) {
                // For a couple that is also a family, three alternates are added: parents swapped,
                // then children swapped too, then parents swapped back, leaving only the children
                // swapped.
                if (isCouple) {
                    std::u32string copy(node.value);
                    swapTwo(copy, MAN, WOMAN);
                    trieRoot.add(copy, &node, srh::NodeType::ALTERNATE);
                    if (isFamily) {
                        swapTwo(copy, BOY, GIRL);
                        trieRoot.add(copy, &node, srh::NodeType::ALTERNATE);
                        swapTwo(copy, MAN, WOMAN);
                        trieRoot.add(copy, &node, srh::NodeType::ALTERNATE);
                    }
                } else if (isFamily) {
                    addSwapped(node.value, &node, BOY, GIRL);
                }
            }
        }
        // An altValue is indexed even without SEQ_INDEXED, and a couple's altValue also gets its
        // man/woman swap.
        if (!node.altValue.empty()) {
            trieRoot.add(node.altValue, &node, srh::NodeType::ALTERNATE);
            if (isCouple)
                addSwapped(node.altValue, &node, MAN, WOMAN);
        }
        if (auto single = GetCp::of(node.value); single.isSingle())
            singleChars[single.cp] = &node;
    }
    trieRoot.addUnknownFlags(&UNKNOWN_FLAG);
}

std::vector<uc::DecodedEmoji> uc::decodeEmoji(std::u32string_view text)
{
    ensureEmojiSearch();
    return trieRoot.decode(text);
}

const uc::LibNode* uc::findEmoji(char32_t c)
{
    ensureEmojiSearch();
    auto it = singleChars.find(c);
    return (it == singleChars.end()) ? nullptr : it->second;
}

uc::FoundFlag uc::findFlag(char first, char second)
{
    ensureEmojiSearch();
    // Walks two trie levels by the regional indicators of the letters. A missing node, a node with
    // no value or a node of type NONE gives an empty result.
    auto firstNode = trieRoot.find(emoji::regionalIndicator(first)).node;
    if (!firstNode)
        return {};
    auto node = firstNode->find(emoji::regionalIndicator(second)).node;
    if (!node || !node->value || node->type == srh::NodeType::NONE)
        return {};
    return {node->value, static_cast<srh::EmojiLevel>(node->type)};
}
