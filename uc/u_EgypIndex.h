#pragma once

// Sign-list indexes of Egyptian hieroglyphs ("A1", "Aa27", "N35a") inside free text.

#include <span>
#include <string_view>

#include "core/u_FunctionRef.h"

namespace egyp {

// Splits text into (before, index) pieces: one call per index found, in order, and a last
// call with an empty index for the rest unless the text ends with an index. The pieces put
// together give the text back; bytes of 0x80 and above pass through untouched.
void extractIndexes(
    std::string_view text,
    tl::function_ref<void(std::string_view before, std::string_view index)> callback);

// The zero-padded form of a sign-list index, as the database keys signs: "W54" → "W054",
// "Aa15" → "AA015", "T30A" → "T030A". Empty when the index is no such form (it does not start
// with a capital) or is already written so.
std::string_view padIndex(std::string_view index, std::span<char> buf);

} // namespace egyp
