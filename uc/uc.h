#pragma once

// The translated part of the database tables: names, descriptions and alphabetic sort keys,
// rebuilt after every language load.

#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "uc/UcData.h"

namespace loc {
enum class EngTerms : unsigned char;
}

namespace uc {

inline constexpr size_t SORT_KEY_LEN = std::extent_v<decltype(Block::Loc::sortKey)>;
using SortKey = int16_t[SORT_KEY_LEN];

// Formatted names (stock block names) that the rows' views point into; addresses stay.
extern std::deque<std::u8string> synthLocStrings;

// Terms in display order; filled by finishTranslation.
extern const Term* sortedTerms[N_TERMS];

// Fills the localized fields of scripts, blocks, bidirectional classes, categories and terms
// from the dictionary, and sorts the terms. The arguments are the active language's alphabet
// (rank by character), English-term mode, sorted starts of the blocks whose names get an
// ellipsis, and sort texts that replace block names, by block start.
void finishTranslation(const std::unordered_map<char32_t, int>& alphaSort, loc::EngTerms engTerms,
                       std::u32string_view ellipsisBlocks,
                       const std::unordered_map<char32_t, std::u32string>& alphaFixup);
// Whether those fields come from the dictionary as it is now: each load empties it, and
// fields filled before then point into freed texts
bool isTranslationCurrent();

// Ranks in the alphabet, unknown characters skipped, the rest -1. telltale is set when an
// unknown character comes before the first known one.
void buildSortKey(std::u32string_view text, const std::unordered_map<char32_t, int>& alphaSort,
                  SortKey& key, uint8_t& telltale);

// Sort-key order of terms; equal keys are not less.
bool isTermLess(const Term* a, const Term* b);

// Key of a term from its translated name, or its English name when engTerms is ALL; only
// the part before the first "(" or em dash counts.
void buildTermSortKey(Term& term, const std::unordered_map<char32_t, int>& alphaSort,
                      loc::EngTerms engTerms);

// Stable-sorts each run of one category whose row in termCats asks for sorting.
void sortTermRuns(std::span<const Term*> list);

} // namespace uc
