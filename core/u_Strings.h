#pragma once

// Small string helpers over every code-unit type: views of UTF-8 as chars, trimming,
// splitting, replacing and concatenating, ASCII case, Egyptian sign-list keys.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace str {

// The same bytes seen as plain chars and as UTF-8 code units: std::string_view and
// std::u8string_view do not convert into each other.
inline std::string_view asSv(std::u8string_view s) noexcept
{
    return {reinterpret_cast<const char*>(s.data()), s.size()};
}
inline std::u8string_view asU8sv(std::string_view s) noexcept
{
    return {reinterpret_cast<const char8_t*>(s.data()), s.size()};
}

template <class T>
concept CodeUnit = std::is_same_v<T, char> || std::is_same_v<T, char8_t> ||
    std::is_same_v<T, char16_t> || std::is_same_v<T, char32_t> || std::is_same_v<T, wchar_t>;

// Gives as Ch the code-unit type of a string-like type.
template <class T> struct string_traits;

template <CodeUnit C> struct string_traits<C>
{
    using Ch = C;
};
template <CodeUnit C> struct string_traits<C*>
{
    using Ch = C;
};
template <CodeUnit C> struct string_traits<const C*>
{
    using Ch = C;
};
template <CodeUnit C, size_t N> struct string_traits<C[N]>
{
    using Ch = C;
};
template <CodeUnit C, size_t N> struct string_traits<const C[N]>
{
    using Ch = C;
};
template <CodeUnit C, class Tr, class A> struct string_traits<std::basic_string<C, Tr, A>>
{
    using Ch = C;
};
template <CodeUnit C, class Tr> struct string_traits<std::basic_string_view<C, Tr>>
{
    using Ch = C;
};

template <class S> using ChOf = typename string_traits<std::remove_cvref_t<S>>::Ch;

template <class S> using SvOf = std::basic_string_view<ChOf<S>>;

template <class S>
concept StringLike = requires
{
    typename ChOf<S>;
}
&&!CodeUnit<std::remove_cvref_t<S>>;

// An owning string passed as a temporary: views into it would dangle.
template <class S>
concept TempString = !std::is_lvalue_reference_v<S> &&
                     std::is_same_v<std::remove_cvref_t<S>, std::basic_string<ChOf<S>>>;

// Whitespace is any code unit of value 32 or less, taken as unsigned:
// the space and the C0 controls, nothing else (not U+00A0, not byte 0xA0).
template <CodeUnit Ch> constexpr bool isSpace(Ch c) noexcept
{
    return static_cast<std::make_unsigned_t<Ch>>(c) <= 32;
}

template <CodeUnit Ch> constexpr void trimLeft(const Ch*& begin, const Ch*& end) noexcept
{
    while (begin != end && isSpace(*begin))
        ++begin;
}

template <CodeUnit Ch> constexpr void trimRight(const Ch*& begin, const Ch*& end) noexcept
{
    while (end != begin && isSpace(end[-1]))
        --end;
}

template <CodeUnit Ch> constexpr void trim(const Ch*& begin, const Ch*& end) noexcept
{
    trimLeft(begin, end);
    trimRight(begin, end);
}

template <CodeUnit Ch>
constexpr std::basic_string_view<Ch> trim(std::basic_string_view<Ch> s) noexcept
{
    const Ch* begin = s.data();
    const Ch* end = begin + s.size();
    trim(begin, end);
    return {begin, static_cast<size_t>(end - begin)};
}

template <StringLike S>
requires(!TempString<S>) constexpr SvOf<S> trimSv(S&& s) noexcept
{
    return trim(SvOf<S>(s));
}

namespace detail {

template <CodeUnit Ch, class FindSep>
void splitInto(std::basic_string_view<Ch> text, bool skipEmpty, FindSep findSep,
               std::vector<std::basic_string_view<Ch>>& out)
{
    text = trim(text);
    if (text.empty())
        return;
    size_t start = 0;
    while (true) {
        auto [pos, sepLength] = findSep(text, start);
        auto pieceEnd = (pos == text.npos) ? text.size() : pos;
        auto piece = trim(text.substr(start, pieceEnd - start));
        if (!piece.empty() || !skipEmpty)
            out.push_back(piece);
        if (pos == text.npos)
            break;
        start = pos + sepLength;
    }
}

// Trimmed pieces of the trimmed text between separators; views into the text.
template <CodeUnit Ch>
std::vector<std::basic_string_view<Ch>>
splitSv(std::basic_string_view<Ch> text, typename string_traits<Ch>::Ch separator, bool skipEmpty)
{
    std::vector<std::basic_string_view<Ch>> r;
    splitInto(
        text, skipEmpty,
        [separator](std::basic_string_view<Ch> s, size_t from) {
            return std::pair{s.find(separator, from), size_t{1}};
        },
        r);
    return r;
}

// An empty separator does not split.
template <CodeUnit Ch>
std::vector<std::basic_string_view<Ch>>
splitSv(std::basic_string_view<Ch> text, std::type_identity_t<std::basic_string_view<Ch>> separator,
        bool skipEmpty)
{
    std::vector<std::basic_string_view<Ch>> r;
    splitInto(
        text, skipEmpty,
        [separator](std::basic_string_view<Ch> s, size_t from) {
            if (separator.empty())
                return std::pair{s.npos, size_t{0}};
            return std::pair{s.find(separator, from), separator.size()};
        },
        r);
    return r;
}

// Appends to `out`, which is not cleared; any code unit of `separators` ends a piece.
template <CodeUnit Ch>
void splitByAnySvTo(std::basic_string_view<Ch> text,
                    std::type_identity_t<std::basic_string_view<Ch>> separators,
                    std::vector<std::basic_string_view<Ch>>& out, bool skipEmpty)
{
    splitInto(
        text, skipEmpty,
        [separators](std::basic_string_view<Ch> s, size_t from) {
            if (separators.empty())
                return std::pair{s.npos, size_t{0}};
            return std::pair{s.find_first_of(separators, from), size_t{1}};
        },
        out);
}

// Replaces every `from` by `to`; returns the number of replacements.
// Replacements are not searched again.
template <CodeUnit Ch>
uint64_t replace(std::basic_string<Ch>& s, Ch from,
                 std::type_identity_t<std::basic_string_view<Ch>> to)
{
    size_t pos = s.find(from);
    if (pos == s.npos)
        return 0;
    // Built in one pass: replacing in place would move the tail once per hit.
    std::basic_string<Ch> r;
    r.reserve(s.size() + to.size());
    uint64_t count = 0;
    size_t start = 0;
    for (; pos != s.npos; pos = s.find(from, start)) {
        r.append(s, start, pos - start);
        r.append(to);
        start = pos + 1;
        ++count;
    }
    r.append(s, start);
    s = std::move(r);
    return count;
}

template <CodeUnit Ch, class Part> constexpr auto asPart(const Part& part) noexcept
{
    if constexpr (std::is_same_v<Part, Ch>)
        return std::basic_string_view<Ch>(&part, 1);
    else
        return std::basic_string_view<Ch>(part);
}

} // namespace detail

template <StringLike S>
requires(!TempString<S>) std::vector<SvOf<S>> splitSv(S&& text, ChOf<S> separator,
                                                      bool skipEmpty = true)
{
    return detail::splitSv<ChOf<S>>(SvOf<S>(text), separator, skipEmpty);
}

template <StringLike S>
requires(!TempString<S>) std::vector<SvOf<S>> splitSv(S&& text,
                                                      std::type_identity_t<SvOf<S>> separator,
                                                      bool skipEmpty = true)
{
    return detail::splitSv<ChOf<S>>(SvOf<S>(text), separator, skipEmpty);
}

template <StringLike S> uint64_t replace(S& s, ChOf<S> from, std::type_identity_t<SvOf<S>> to)
{
    return detail::replace<ChOf<S>>(s, from, to);
}

// Appends string literals, views, strings and single code units of one type, allocating once.
template <CodeUnit Ch, class... Parts> void append(std::basic_string<Ch>& s, const Parts&... parts)
{
    size_t total = s.size() + (detail::asPart<Ch>(parts).size() + ... + 0);
    if (total > s.capacity()) {
        // Built aside: a part may be a view into s itself.
        std::basic_string<Ch> r;
        r.reserve(total);
        r += s;
        (r.append(detail::asPart<Ch>(parts)), ...);
        s = std::move(r);
    } else {
        (s.append(detail::asPart<Ch>(parts)), ...);
    }
}

template <class First, class... Rest>
std::basic_string<ChOf<First>> cat(const First& first, const Rest&... rest)
{
    std::basic_string<ChOf<First>> r;
    append(r, first, rest...);
    return r;
}

// ASCII letters only; every other byte passes unchanged.
void toUpperInPlace(std::string& s) noexcept;
void toUpperInPlace(std::u8string& s) noexcept;
void toLowerInPlace(std::string& s) noexcept;

} // namespace str

// Tests and changes that look at the ASCII Latin letters A-Z, a-z only.
namespace lat {

template <class Ch> constexpr bool isUpper(Ch c) noexcept
{
    auto u = static_cast<std::make_unsigned_t<Ch>>(c);
    return u >= 'A' && u <= 'Z';
}

template <class Ch> constexpr bool isLower(Ch c) noexcept
{
    auto u = static_cast<std::make_unsigned_t<Ch>>(c);
    return u >= 'a' && u <= 'z';
}

template <class Ch> constexpr bool isLetter(Ch c) noexcept
{
    return isUpper(c) || isLower(c);
}

template <class Ch> constexpr bool isDigit(Ch c) noexcept
{
    auto u = static_cast<std::make_unsigned_t<Ch>>(c);
    return u >= '0' && u <= '9';
}

template <class Ch> constexpr Ch toUpper(Ch c) noexcept
{
    return isLower(c) ? static_cast<Ch>(c - 'a' + 'A') : c;
}

template <class Ch> constexpr Ch toLower(Ch c) noexcept
{
    return isUpper(c) ? static_cast<Ch>(c - 'A' + 'a') : c;
}

namespace detail {

template <str::CodeUnit Ch>
constexpr bool areCaseEqual(std::basic_string_view<Ch> a,
                            std::type_identity_t<std::basic_string_view<Ch>> b) noexcept
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (toUpper(a[i]) != toUpper(b[i]))
            return false;
    return true;
}

// False only when the text mixes a-z and A-Z.
template <str::CodeUnit Ch> constexpr bool isSingleCase(std::basic_string_view<Ch> s) noexcept
{
    bool hasLower = false, hasUpper = false;
    for (auto c : s) {
        hasLower |= lat::isLower(c);
        hasUpper |= lat::isUpper(c);
    }
    return !(hasLower && hasUpper);
}

template <str::CodeUnit Ch> constexpr bool isLower(std::basic_string_view<Ch> s) noexcept
{
    for (auto c : s)
        if (lat::isUpper(c))
            return false;
    return true;
}

template <str::CodeUnit Ch> constexpr bool isUpper(std::basic_string_view<Ch> s) noexcept
{
    for (auto c : s)
        if (lat::isLower(c))
            return false;
    return true;
}

std::string toUpper(std::string_view s);

} // namespace detail

template <str::StringLike A>
constexpr bool areCaseEqual(const A& a, std::type_identity_t<str::SvOf<A>> b) noexcept
{
    return detail::areCaseEqual<str::ChOf<A>>(str::SvOf<A>(a), b);
}

template <str::StringLike S> constexpr bool isSingleCase(const S& s) noexcept
{
    return detail::isSingleCase(str::SvOf<S>(s));
}

// Egyptian sign-list keys: one or two letters, digits, at most one letter ("A1", "Aa12", "N35a").
bool isIndex(std::string_view s) noexcept;
// One or two letters and digits, nothing after ("Aa12").
bool isShortIndex(std::string_view s) noexcept;

} // namespace lat
