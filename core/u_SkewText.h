#pragma once

// The program's small Unicode text library: UTF-8/16/32 conversions that never fail
// (malformed input is dropped piece by piece) and simple case folding.

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>

namespace skewtext {

// Encoding tags.
struct Utf8
{
};
struct Utf16
{
};
struct Utf32
{
};

namespace handler {

// Drops each malformed or unrepresentable piece of input and goes on.
template <class It> struct Skip
{
};

} // namespace handler

// Output position over a caller's fixed buffer; writing never passes `end`.
struct LimitedIterator
{
    char8_t* p;
    char8_t* end;
};

namespace detail {

enum class Step
{
    CP,
    SKIP,
    STOP
};

template <class Unit> constexpr auto unitValue(Unit u) noexcept
{
    return static_cast<std::make_unsigned_t<Unit>>(u);
}

constexpr bool isCont(unsigned byte) noexcept
{
    return (byte & 0xC0) == 0x80;
}

// Reads one code point at p and moves p past what it consumed.
template <class It> Step readUtf8(It& p, It end, char32_t& cp)
{
    unsigned lead = unitValue(*p++);
    if (lead < 0x80) {
        cp = lead;
        return Step::CP;
    }
    int nCont;
    char32_t minValue;
    if ((lead & 0xE0) == 0xC0) {
        nCont = 1;
        minValue = 0x80;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        nCont = 2;
        minValue = 0x800;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        nCont = 3;
        minValue = 0x10000;
        cp = lead & 0x07;
    } else {
        // A stray continuation byte or 0xF8..0xFF: drop it with the continuations behind it.
        while (p != end && isCont(unitValue(*p)))
            ++p;
        return Step::SKIP;
    }
    for (; nCont > 0; --nCont) {
        if (p == end)
            return Step::STOP;
        unsigned byte = unitValue(*p);
        if (!isCont(byte))
            return Step::SKIP; // decoding restarts at this byte
        cp = (cp << 6) | (byte & 0x3F);
        ++p;
    }
    if (cp < minValue || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return Step::SKIP;
    return Step::CP;
}

template <class It> Step readUtf16(It& p, It end, char32_t& cp)
{
    char32_t u = unitValue(*p++);
    if (u < 0xD800 || u > 0xDFFF) {
        cp = u;
        return Step::CP;
    }
    if (u >= 0xDC00)
        return Step::SKIP; // lone low surrogate
    if (p == end)
        return Step::STOP;
    char32_t low = unitValue(*p);
    if (low < 0xDC00 || low > 0xDFFF)
        return Step::SKIP; // goes on at the unit after the high one
    ++p;
    cp = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
    return Step::CP;
}

template <class It> Step readUtf32(It& p, It, char32_t& cp)
{
    char32_t u = unitValue(*p++);
    if (u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF))
        return Step::SKIP;
    cp = u;
    return Step::CP;
}

template <class Enc, class It> Step read(It& p, It end, char32_t& cp)
{
    if constexpr (std::is_same_v<Enc, Utf8>)
        return readUtf8(p, end, cp);
    else if constexpr (std::is_same_v<Enc, Utf16>)
        return readUtf16(p, end, cp);
    else
        return readUtf32(p, end, cp);
}

// Code-unit type that an output iterator takes.
template <class Out> struct OutUnit
{
    using type = std::remove_cv_t<typename std::iterator_traits<Out>::value_type>;
};
template <class C> struct OutUnit<std::back_insert_iterator<C>>
{
    using type = typename C::value_type;
};

template <class Unit>
using EncOfUnit = std::conditional_t<sizeof(Unit) == 1, Utf8,
                                     std::conditional_t<sizeof(Unit) == 2, Utf16, Utf32>>;

// Joins an iterator type and an encoding. Source side: `copy` converts a range into
// an output iterator, whose code-unit type decides the target encoding.
// Target side: `put` writes one code point, which must be a scalar value.
template <class It, class Enc> struct ItEnc
{
    template <class Out, class SrcIt>
    static Out copy(It begin, It end, Out out, handler::Skip<SrcIt>)
    {
        using OutEnc = EncOfUnit<typename OutUnit<Out>::type>;
        char32_t cp = 0;
        while (begin != end) {
            switch (read<Enc>(begin, end, cp)) {
            case Step::CP:
                ItEnc<Out, OutEnc>::put(out, cp);
                break;
            case Step::SKIP:
                break;
            case Step::STOP:
                return out;
            }
        }
        return out;
    }

    static void put(It& out, char32_t cp)
    {
        using Unit = typename OutUnit<It>::type;
        if constexpr (std::is_same_v<Enc, Utf8>) {
            if (cp < 0x80) {
                *out++ = static_cast<Unit>(cp);
            } else if (cp < 0x800) {
                *out++ = static_cast<Unit>(0xC0 | (cp >> 6));
                *out++ = static_cast<Unit>(0x80 | (cp & 0x3F));
            } else if (cp < 0x10000) {
                *out++ = static_cast<Unit>(0xE0 | (cp >> 12));
                *out++ = static_cast<Unit>(0x80 | ((cp >> 6) & 0x3F));
                *out++ = static_cast<Unit>(0x80 | (cp & 0x3F));
            } else {
                *out++ = static_cast<Unit>(0xF0 | (cp >> 18));
                *out++ = static_cast<Unit>(0x80 | ((cp >> 12) & 0x3F));
                *out++ = static_cast<Unit>(0x80 | ((cp >> 6) & 0x3F));
                *out++ = static_cast<Unit>(0x80 | (cp & 0x3F));
            }
        } else if constexpr (std::is_same_v<Enc, Utf16>) {
            if (cp < 0x10000) {
                *out++ = static_cast<Unit>(cp);
            } else {
                *out++ = static_cast<Unit>(0xD800 + ((cp - 0x10000) >> 10));
                *out++ = static_cast<Unit>(0xDC00 + (cp & 0x3FF));
            }
        } else {
            *out++ = static_cast<Unit>(cp);
        }
    }
};

// The bounded buffer: nothing is written when the whole form does not fit.
template <> struct ItEnc<LimitedIterator, Utf8>
{
    static bool put(LimitedIterator& it, char32_t cp)
    {
        size_t length = (cp < 0x80) ? 1 : (cp < 0x800) ? 2 : (cp < 0x10000) ? 3 : 4;
        if (static_cast<size_t>(it.end - it.p) < length)
            return false;
        ItEnc<char8_t*, Utf8>::put(it.p, cp);
        return true;
    }
};

template <class Enc, class Unit, class Out> Out copySv(std::basic_string_view<Unit> s, Out out)
{
    using It = const Unit*;
    return ItEnc<It, Enc>::copy(s.data(), s.data() + s.size(), out, handler::Skip<It>{});
}

} // namespace detail

char32_t simpleCaseFoldCp(char32_t cp) noexcept;

// Clears `out`, then appends each code point of the text, folded; returns `out`.
std::u32string& simpleCaseFold(const std::u8string& text, std::u32string& out);

std::u32string to(std::u8string_view text, handler::Skip<const char8_t*> = {});
std::u32string to(std::string_view text, handler::Skip<const char*> = {});
// Lone surrogates are dropped.
std::u32string to(std::u16string_view text, handler::Skip<const char16_t*> = {});

// Moves p past the next code point of UTF-8 text and stores it in cp, dropping malformed
// pieces on the way as the conversions do; false when the text ends first.
template <class Unit> bool nextCp(const Unit*& p, const Unit* end, char32_t& cp)
{
    static_assert(sizeof(Unit) == 1, "UTF-8 only");
    while (p != end) {
        switch (detail::readUtf8(p, end, cp)) {
        case detail::Step::CP:
            return true;
        case detail::Step::STOP:
            p = end;
            return false;
        case detail::Step::SKIP:
            break;
        }
    }
    return false;
}
// Zero-terminated UTF-8.
std::u32string toS(const char* text);

std::string toU8(std::u16string_view text);
std::string toU8(std::u32string_view text);
// wchar_t is 32 bits here, so wide text is UTF-32.
std::string toU8(std::wstring_view text);

} // namespace skewtext
