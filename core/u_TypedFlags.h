#pragma once

// Flags<E>: a set of bits of an enumeration, typed so that flags of two enums never mix.

#include <type_traits>

// A set of flags of the enumeration E, whose enumerators are single bits (or masks of them);
// stored as E's underlying integer.
template <class E>
requires std::is_enum_v<E>
class Flags
{
public:
    using Storage = std::underlying_type_t<E>;

    constexpr Flags() noexcept = default;
    constexpr Flags(E flag) noexcept : fValue(static_cast<Storage>(flag)) {}
    constexpr explicit Flags(Storage raw) noexcept : fValue(raw) {}

    constexpr Storage numeric() const noexcept { return fValue; }
    constexpr bool empty() const noexcept { return fValue == 0; }
    constexpr explicit operator bool() const noexcept { return fValue != 0; }

    // Any bit of the flag (or mask) is set.
    constexpr bool have(Flags x) const noexcept { return (fValue & x.fValue) != 0; }
    constexpr bool haveAll(Flags x) const noexcept { return (fValue & x.fValue) == x.fValue; }

    constexpr void set(Flags x) noexcept { fValue |= x.fValue; }
    constexpr void remove(Flags x) noexcept { fValue &= ~x.fValue; }
    constexpr void setIf(Flags x, bool cond) noexcept { cond ? set(x) : remove(x); }

    constexpr Flags operator|(Flags x) const noexcept { return Flags(Storage(fValue | x.fValue)); }
    constexpr Flags operator&(Flags x) const noexcept { return Flags(Storage(fValue & x.fValue)); }
    constexpr Flags operator~() const noexcept { return Flags(Storage(~fValue)); }
    constexpr Flags& operator|=(Flags x) noexcept { return fValue |= x.fValue, *this; }
    constexpr Flags& operator&=(Flags x) noexcept { return fValue &= x.fValue, *this; }
    constexpr bool operator==(const Flags&) const noexcept = default;

private:
    Storage fValue = 0;
};

// Lets `E::A | E::B` build a Flags<E>; put it beside the enumeration, in its namespace.
#define DEFINE_ENUM_OPS(E)                                                                         \
    [[maybe_unused]] constexpr Flags<E> operator|(E a, E b) noexcept                               \
    {                                                                                              \
        return Flags<E>(a) | Flags<E>(b);                                                          \
    }
