#pragma once

// Region codes whose two letters make a flag emoji.

#include <cstdint>
#include <string_view>

namespace cou {

// Two ASCII letters, the first in the high byte.
enum class TwoLetters : uint16_t
{
};

constexpr TwoLetters twoLetters(char first, char second)
{
    return TwoLetters((uint8_t(first) << 8) | uint8_t(second));
}

struct Country
{
    TwoLetters key;
    uint8_t status;                 // row of typeKeys
    uint8_t location;               // row of locKeys
    uint8_t origin;                 // row of originKeys: where the two letters come from
    std::u8string_view explanation; // the letters in brackets, "[De]utschland"; may be empty
    uint8_t population;             // row of popKeys
};

inline constexpr int N_COUNTRIES = 259;
// Ascending by key.
extern const Country ALL_COUNTRIES[N_COUNTRIES];

// Dictionary keys of the row fields.
extern const char* const typeKeys[26];
extern const char* const originKeys[19];
extern const char* const popKeys[11];
extern const char* const locKeys[33];

// The row of the key, or null.
const Country* find(TwoLetters key);

} // namespace cou
