#pragma once

// Code points with a fixed role in emoji sequences.

namespace uc::emoji {

inline constexpr char32_t VS15 = 0xFE0E; // text presentation selector
inline constexpr char32_t VS16 = 0xFE0F; // emoji presentation selector
inline constexpr char32_t ZWJ = 0x200D;  // zero-width joiner, glues emoji into one
inline constexpr char32_t KEYCAP = 0x20E3;
inline constexpr char32_t REGIONAL_A = 0x1F1E6; // two regional indicators make a flag
inline constexpr char32_t REGIONAL_Z = 0x1F1FF;
inline constexpr char32_t SKIN_1 = 0x1F3FB; // the lightest skin tone, types 1-2
inline constexpr char32_t SKIN_5 = 0x1F3FF; // the darkest, type 6
inline constexpr char32_t MAN = 0x1F468;
inline constexpr char32_t WOMAN = 0x1F469;
inline constexpr char32_t BOY = 0x1F466;
inline constexpr char32_t GIRL = 0x1F467;

constexpr bool isRegionalIndicator(char32_t c)
{
    return c >= REGIONAL_A && c <= REGIONAL_Z;
}

// The regional indicator of an ASCII capital letter.
constexpr char32_t regionalIndicator(char letter)
{
    return REGIONAL_A + static_cast<char32_t>(letter - 'A');
}

constexpr bool isSkinTone(char32_t c)
{
    return c >= SKIN_1 && c <= SKIN_5;
}

} // namespace uc::emoji
