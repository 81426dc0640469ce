#pragma once

// Prefix tree over code points that recognises emoji sequences in text, including forms
// typed without their U+FE0F selectors and regional-indicator pairs of no known flag.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/u_SharedPtr.h"
#include "uc/EmojiCodes.h"

namespace srh {

enum class NodeType : uint8_t
{
    MAIN,          // a node's own sequence ends here
    NO_FINAL_VS16, // a ZWJ sequence ends here without its last U+FE0F
    ALTERNATE,     // an alternative sequence, or one with persons swapped
    UNKNOWN_FLAG,  // a regional-indicator pair that is no known flag
    NONE,          // no sequence ends here
};

// How far a match is from the canonical sequence; the scale of NodeType 0..3.
enum class EmojiLevel : uint8_t
{
    EXACT,
    NO_VS16,
    ALTERNATE,
    UNKNOWN_FLAG
};

using uc::emoji::REGIONAL_A, uc::emoji::REGIONAL_Z, uc::emoji::VS16, uc::emoji::ZWJ;

// One sequence found in a text.
template <class T> struct Decoded
{
    T node;
    size_t index;    // position of its first code point
    uint32_t length; // in code points
    EmojiLevel level;

    bool operator==(const Decoded&) const = default;
};

template <class T> class TrieNode : public dumb::SpTarget
{
public:
    struct Child
    {
        dumb::Sp<TrieNode> node;
        EmojiLevel level = EmojiLevel::EXACT;
    };
    struct Found
    {
        TrieNode* node;
        EmojiLevel level;
    };

    T value{};
    std::unique_ptr<std::unordered_map<char32_t, Child>> children;
    NodeType type = NodeType::NONE;

    // The child on c, made (without value) when missing; an existing edge keeps its level.
    TrieNode* add(char32_t c, EmojiLevel level)
    {
        auto& child = edge(c);
        if (!child.node) {
            child.node.reset(new TrieNode);
            child.level = level;
        }
        return child.node.get();
    }

    Found find(char32_t c) const
    {
        if (children) {
            auto it = children->find(c);
            if (it != children->end() && it->second.node)
                return {it->second.node.get(), it->second.level};
        }
        return {nullptr, EmojiLevel::EXACT};
    }

    // The edge on c, made empty when missing; for building only.
    Child& edge(char32_t c)
    {
        if (!children)
            children = std::make_unique<std::unordered_map<char32_t, Child>>();
        return (*children)[c];
    }
};

template <class T> class TrieRoot : public TrieNode<T>
{
public:
    using Node = TrieNode<T>;

    bool isEmpty() const { return !this->children || this->children->empty(); }

    // Inserts a sequence; a later insertion of the same sequence wins.
    void add(std::u32string_view seq, T aValue, NodeType aType)
    {
        Node* node = this;
        Node* beforeVs = nullptr; // where the walk stood before the last U+FE0F
        Node* beforeFinalVs = nullptr;
        bool hasZwj = false;
        for (auto c : seq) {
            auto next = node->add(c, EmojiLevel::EXACT);
            if (c == VS16) {
                beforeVs = node;
                beforeFinalVs = node;
            } else {
                // So that "X U+FE0F Y" can be typed as "X Y".
                if (beforeVs) {
                    auto& skip = beforeVs->edge(c);
                    if (!skip.node) {
                        skip.node.reset(next);
                        skip.level = EmojiLevel::NO_VS16;
                    }
                    beforeVs = nullptr;
                }
                beforeFinalVs = nullptr;
            }
            hasZwj |= (c == ZWJ);
            node = next;
        }
        if (beforeFinalVs && hasZwj) {
            beforeFinalVs->value = aValue;
            beforeFinalVs->type = NodeType::NO_FINAL_VS16;
        }
        if (node != this) {
            node->value = aValue;
            node->type = aType;
        }
    }

    // Every regional-indicator pair that is no flag leads to one shared leaf with `flagValue`.
    void addUnknownFlags(T flagValue)
    {
        dumb::Sp<Node> leaf(new Node);
        leaf->value = flagValue;
        leaf->type = NodeType::UNKNOWN_FLAG;
        for (char32_t first = REGIONAL_A; first <= REGIONAL_Z; ++first) {
            auto firstNode = Node::add(first, EmojiLevel::UNKNOWN_FLAG);
            for (char32_t second = REGIONAL_A; second <= REGIONAL_Z; ++second) {
                auto& e = firstNode->edge(second);
                if (!e.node) {
                    e.node = leaf;
                    e.level = EmojiLevel::UNKNOWN_FLAG;
                }
            }
        }
    }

    // Greedy longest matches, left to right, in text order, never overlapping.
    std::vector<Decoded<T>> decode(std::u32string_view text) const
    {
        std::vector<Decoded<T>> r;
        size_t start = 0;
        while (start < text.size()) {
            const Node* node = this;
            auto maxLevel = EmojiLevel::EXACT;
            bool hasBest = false;
            Decoded<T> best{};
            size_t pos = start;
            for (;; ++pos) {
                auto found = (pos < text.size()) ? node->find(text[pos]) : typename Node::Found{};
                if (found.node) {
                    maxLevel = std::max(maxLevel, found.level);
                    if (found.node->type != NodeType::NONE) {
                        auto level = std::max(static_cast<EmojiLevel>(found.node->type), maxLevel);
                        best = {found.node->value, start, static_cast<uint32_t>(pos + 1 - start),
                                level};
                        hasBest = true;
                    }
                    node = found.node;
                    continue;
                }
                if (hasBest) {
                    r.push_back(best);
                    start += best.length;
                } else if (pos == start) {
                    start = pos + 1;
                } else {
                    // What was walked belongs to no sequence; the failing code point may.
                    start = pos;
                }
                break;
            }
        }
        return r;
    }
};

} // namespace srh
