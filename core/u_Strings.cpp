/*
 * ASCII-only case changes done in place, and the two sign-list key tests, which share one scan for
 * one or two Latin letters followed by a run of digits.
 */
#include "core/u_Strings.h"

namespace {

template <class S> void upperInPlace(S& s) noexcept
{
    for (auto& c : s)
        c = lat::toUpper(c);
}

// Steps shared by the index tests: letters, then digits; returns where the digits end, or 0.
size_t indexDigitsEnd(std::string_view s) noexcept
{
    if (s.size() < 2 || !lat::isLetter(s[0]))
        return 0;
    size_t pos = 1;
    if (lat::isLetter(s[1])) {
        // With two letters the first digit sits at index 2, so a third unit must exist; the check
        // above covers index 1.
        if (s.size() < 3)
            return 0;
        pos = 2;
    }
    if (!lat::isDigit(s[pos]))
        return 0;
    while (pos < s.size() && lat::isDigit(s[pos]))
        ++pos;
    return pos;
}

} // namespace

void str::toUpperInPlace(std::string& s) noexcept
{
    upperInPlace(s);
}
void str::toUpperInPlace(std::u8string& s) noexcept
{
    upperInPlace(s);
}

void str::toLowerInPlace(std::string& s) noexcept
{
    for (auto& c : s)
        c = lat::toLower(c);
}

std::string lat::detail::toUpper(std::string_view s)
{
    std::string r(s);
    upperInPlace(r);
    return r;
}

bool lat::isIndex(std::string_view s) noexcept
{
    auto end = indexDigitsEnd(s);
    if (end == 0)
        return false;
    // One letter may follow the digits: for "N35a" the digits end at 3 and s[3] is a letter, so it
    // passes, while "N35ab" fails.
    return end == s.size() || (end + 1 == s.size() && isLetter(s[end]));
}

bool lat::isShortIndex(std::string_view s) noexcept
{
    auto end = indexDigitsEnd(s);
    return end != 0 && end == s.size();
}
