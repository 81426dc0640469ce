#pragma once

// Byte loops of the search, several bytes at a time: texts of tens of bytes are upper-cased and
// searched once per query for each of some 200,000 texts, and the compiler at -O2 vectorises
// none of them. Each loop has a plain form, the reference the vector form is tested against.
//
// The one switch: GLYPHARY_BYTES_SSE2 is 1 where SSE2 is there (every x86-64), else 0; define
// it as 0 to build the portable 64-bit forms only.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#ifndef GLYPHARY_BYTES_SSE2
#if defined(__SSE2__)
#define GLYPHARY_BYTES_SSE2 1
#else
#define GLYPHARY_BYTES_SSE2 0
#endif
#endif
#if GLYPHARY_BYTES_SSE2
#include <emmintrin.h>
#endif

namespace bytes {

enum class Path : uint8_t
{
    PLAIN,  // a byte at a time
    VECTOR, // SSE2 where the switch allows, and eight bytes in an integer
};

// Readable bytes that must follow a text searched by find<Path::VECTOR>.
inline constexpr size_t FIND_PADDING = 16;

namespace detail {

inline constexpr uint64_t EVERY_BYTE = 0x0101'0101'0101'0101u;
inline constexpr uint64_t HIGH_BITS = 0x80 * EVERY_BYTE;

// One byte, without a branch.
inline char8_t upperByte(char8_t c)
{
    return static_cast<char8_t>(c - (static_cast<uint8_t>(c - u8'a') < 26u ? 0x20 : 0));
}

inline uint64_t load8(const char8_t* p)
{
    uint64_t x;
    std::memcpy(&x, p, 8);
    return x;
}

inline void store8(char8_t* p, uint64_t x)
{
    std::memcpy(p, &x, 8);
}

// Eight bytes at once: bytes of 0x80 and above stay as they are.
inline uint64_t upperAscii8(uint64_t x)
{
    uint64_t low7 = x & ~HIGH_BITS;
    uint64_t atLeastA = low7 + (0x80 - 'a') * EVERY_BYTE; // high bit set where >= 'a'
    uint64_t aboveZ = low7 + (0x7F - 'z') * EVERY_BYTE;   // high bit set where > 'z'
    uint64_t isLower = atLeastA & ~aboveZ & ~x & HIGH_BITS;
    return x ^ (isLower >> 2); // 0x80 >> 2 is the case bit 0x20
}

#if GLYPHARY_BYTES_SSE2
inline __m128i upperAscii16(__m128i x)
{
    // 'a'..'z' moved to the bottom of the signed range, where one comparison finds them.
    auto moved = _mm_add_epi8(x, _mm_set1_epi8(static_cast<char>(0x80 - 'a')));
    auto isLower = _mm_cmplt_epi8(moved, _mm_set1_epi8(static_cast<char>(-128 + 26)));
    return _mm_sub_epi8(x, _mm_and_si128(isLower, _mm_set1_epi8(0x20)));
}

inline __m128i load16(const char8_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline void store16(char8_t* p, __m128i x)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), x);
}
#endif

} // namespace detail

// Copies n bytes with ASCII a-z upper-cased; dst may equal src.
template <Path P = Path::VECTOR> void upperAscii(const char8_t* src, size_t n, char8_t* dst)
{
    using namespace detail;
    size_t i = 0;
    if constexpr (P == Path::VECTOR) {
#if GLYPHARY_BYTES_SSE2
        if (n >= 16) {
            for (; i + 16 <= n; i += 16)
                store16(dst + i, upperAscii16(load16(src + i)));
            // The tail as one more block that overlaps the last.
            if (i < n)
                store16(dst + n - 16, upperAscii16(load16(src + n - 16)));
            return;
        }
#endif
        for (; i + 8 <= n; i += 8)
            store8(dst + i, upperAscii8(load8(src + i)));
    }
    for (; i < n; ++i)
        dst[i] = upperByte(src[i]);
}

// Copies with ASCII a-z upper-cased the bytes up to the first of 0x80 or above, or a little
// less (the rest of a block); returns how many were copied.
template <Path P = Path::VECTOR> size_t upperAsciiRun(const char8_t* src, size_t n, char8_t* dst)
{
    using namespace detail;
    size_t i = 0;
    if constexpr (P == Path::VECTOR) {
#if GLYPHARY_BYTES_SSE2
        for (; i + 16 <= n; i += 16) {
            auto x = load16(src + i);
            if (_mm_movemask_epi8(x) != 0)
                break;
            store16(dst + i, upperAscii16(x));
        }
#endif
        for (; i + 8 <= n; i += 8) {
            auto x = load8(src + i);
            if (x & HIGH_BITS)
                break;
            store8(dst + i, upperAscii8(x));
        }
    }
    for (; i < n && src[i] < 0x80; ++i)
        dst[i] = upperByte(src[i]);
    return i;
}

// The first occurrence of a non-empty word at or after `from`, as std::u8string_view::find.
// The vector form reads up to FIND_PADDING bytes after the end of `hay`.
template <Path P = Path::VECTOR>
size_t find(std::u8string_view hay, std::u8string_view word, size_t from)
{
#if GLYPHARY_BYTES_SSE2
    if constexpr (P == Path::VECTOR) {
        // Texts are tens of bytes: sixteen places are tested at once for the first two bytes of
        // the word, and the rest is compared inline, where a library call would cost more.
        size_t n = word.size();
        if (n > hay.size() || from > hay.size() - n)
            return hay.npos;
        auto data = hay.data();
        size_t last = hay.size() - n; // the last place where the word may start
        auto first = _mm_set1_epi8(static_cast<char>(word[0]));
        // A one-byte word tests its first byte twice: the byte after it is read, never matched.
        auto second = _mm_set1_epi8(static_cast<char>(word[n > 1 ? 1 : 0]));
        size_t secondAt = (n > 1) ? 1 : 0;
        for (size_t base = from; base <= last; base += 16) {
            auto same =
                _mm_and_si128(_mm_cmpeq_epi8(detail::load16(data + base), first),
                              _mm_cmpeq_epi8(detail::load16(data + base + secondAt), second));
            auto found = static_cast<unsigned>(_mm_movemask_epi8(same));
            if (last - base < 15)
                found &= (2u << (last - base)) - 1;
            for (; found != 0; found &= found - 1) {
                size_t pos = base + std::countr_zero(found);
                size_t j = 2;
                while (j < n && data[pos + j] == word[j])
                    ++j;
                if (j >= n)
                    return pos;
            }
        }
        return hay.npos;
    }
#endif
    return hay.find(word, from);
}

} // namespace bytes
