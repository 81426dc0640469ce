#pragma once

// The orders of the block list and the words the settings store them by.

#include <array>
#include <cstdint>
#include <string_view>

// The order of the block list; its words are what the user settings store.
enum class BlockOrder : uint8_t
{
    ALPHA,     // by the localised alphabetical sort key
    CONTINENT, // by the continent of the block's icon, then alphabetically
    CODE,      // by starting code point
    TECH,      // by English name, case-insensitively
};
inline constexpr int N_BLOCK_ORDERS = 4;
inline constexpr std::array<std::string_view, N_BLOCK_ORDERS> orderNames{"alpha", "continent",
                                                                         "code", "tech"};
