#pragma once

// The emoji sequences of the library, recognised in pasted text and by region code.

#include <string_view>
#include <vector>

#include "uc/trie.h"

namespace uc {

struct LibNode;

using DecodedEmoji = srh::Decoded<const LibNode*>;

// Builds the emoji sequence trie once; throws std::logic_error on inconsistent library data.
void ensureEmojiSearch();
std::vector<DecodedEmoji> decodeEmoji(std::u32string_view text);
// The emoji node whose sequence is c alone (or with a variation selector), or null.
const LibNode* findEmoji(char32_t c);

struct FoundFlag
{
    const LibNode* node = nullptr; // null: not even an unknown flag
    srh::EmojiLevel level = srh::EmojiLevel::EXACT;
};
// The flag of a region code of two ASCII capitals: a known one, or UNKNOWN_FLAG.
FoundFlag findFlag(char first, char second);

// The value of every regional-indicator pair that is no known flag.
extern const LibNode UNKNOWN_FLAG;

} // namespace uc
