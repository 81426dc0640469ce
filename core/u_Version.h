#pragma once

// Dotted version numbers (3.2.8): read from free text, compared and printed.

#include <compare>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class QString;

// A dotted version number such as 3.2.8; all four parts zero means "no version".
struct Version
{
    uint32_t major = 0, minor = 0, patch = 0, build = 0;

    constexpr auto operator<=>(const Version&) const = default;
    constexpr bool isEmpty() const { return major == 0 && minor == 0 && patch == 0 && build == 0; }
    constexpr explicit operator bool() const { return !isEmpty(); }

    // Reads the first dotted number anywhere in the text ("Release 3.2.8");
    // a lone number ("3", "3.x") is no version.
    static Version parsePermissive(std::string_view text);
    static Version parsePermissive(const QString& text);

    // Printed with two, three or four parts: trailing zero parts are dropped.
    // Same contract as snprintf: returns the length the full form needs.
    int sprintf(char* buf, size_t size) const;
    std::string_view toSv(std::span<char> buf) const;
    std::u8string_view toSv(std::span<char8_t> buf) const;
    std::string toS() const;
    QString toQ() const;
};
