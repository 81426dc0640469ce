#pragma once

// SignWriting base signs: which rotations and fills each sign takes.

#include <cstdint>

namespace uc {
struct Cp;
}

namespace sw {

inline constexpr char32_t FIRST = 0x1D800;
inline constexpr int N_CHARS = 652; // U+1D800..U+1DA8B

// Sign families, as the description and drawing tell them apart.
enum class Kind : uint8_t
{
    HAND = 1,
    MOVEMENT = 2,
    HEAD = 3,
    BODY = 5,
    SIMPLE = 9, // no variants to show
};

struct Char
{
    uint16_t rotations; // bit r: rotation r (0..15) exists
    uint8_t fills;      // bit f: fill f (0..5) exists
    uint8_t kind;       // Kind
};

extern const Char data[N_CHARS];
inline constexpr Char EMPTY_CHAR{0, 0, uint8_t(Kind::SIMPLE)};
inline constexpr Char SIMPLE_CHAR{1, 1, uint8_t(Kind::SIMPLE)};

// A code point with its SignWriting row; code points outside the table get EMPTY_CHAR.
struct Info
{
    const uc::Cp* cp;
    const Char* sign;

    explicit Info(const uc::Cp& cp);
    bool hasFill0(int f) const { return f >= 0 && f <= 5 && (sign->fills >> f) & 1; }
    bool hasRot0(int r) const { return r >= 0 && r <= 15 && (sign->rotations >> r) & 1; }
    // Dotted circle for a mark, else 0.
    char32_t baseChar() const;
};

} // namespace sw
