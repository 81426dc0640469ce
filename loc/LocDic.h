#pragma once

// The dictionary of UI texts of the current language ("lang.ini"), its entries filled as
// format strings, and loc::text/loc::textQ, the text of a key as it is.

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "loc/LocFmt.h"

#include <QString>

namespace loc {

// A number the caller has already written out (with digit grouping, say);
// the number chooses the plural form and is never printed.
template <class T, class N> struct PreformN
{
    std::basic_string_view<T> text;
    N number;
};

// One entry of the dictionary of UI texts.
struct Text
{
    std::u8string text;
    unsigned char state = 0; // STATE_FILE or STATE_MISSING

    static constexpr unsigned char STATE_MISSING = 0;
    static constexpr unsigned char STATE_FILE = 2;

    // Fill the text as a format string under the current language's plural rule;
    // the entry itself stays as it is.
    template <class... Args> std::u8string arg(const Args&... args) const;
    template <class... Args> QString argQ(const Args&... args) const;
};

// Dotted keys ("Main.Favs") to texts; entries never move until the next load.
class Dic
{
public:
    // The entry; a missing key is added once with the text "[key]".
    Text& get(std::string_view key);
    const Text* getIf(std::string_view key) const;
    // The first text of a key stays; later ones are discarded.
    void add(std::string_view key, std::u8string text);
    // Writes "key = text" lines to standard output; n = 0 writes them all.
    void dump(uint64_t n) const;
    void clear() { fMap.clear(); }
    size_t size() const { return fMap.size(); }

private:
    std::unordered_map<std::string, Text> fMap;
};

extern Dic dic;

// Longer texts are cut when read: a damaged file must not stall the window that shows one.
// The longest real text is under 1 KiB.
inline constexpr size_t MAX_TEXT_SIZE = 64u << 10;

// The current language's text of a key, "[key]" when it has none; taken as it is, not filled
// as a format string (Text::argQ does that).
inline const std::u8string& text(std::string_view key)
{
    return dic.get(key).text;
}
QString textQ(std::string_view key);

// Empties the dictionary and fills it from a "lang.ini" file; false (and empty) when the
// path is empty or the file cannot be opened or read. Malformed lines are skipped; a text
// longer than MAX_TEXT_SIZE is cut at a character's start, with a line on standard error.
bool loadIni(Dic& d, const std::filesystem::path& path);

namespace detail {

inline void feed(Fmt<char8_t>& f, std::u8string_view x)
{
    f.ss(x);
}
inline void feed(Fmt<char8_t>& f, const Text& x)
{
    f.ss(x.text);
}
// A string literal ends at its first NUL.
template <size_t N> void feed(Fmt<char8_t>& f, const char8_t (&x)[N])
{
    const char8_t* nul = std::char_traits<char8_t>::find(x, N, 0);
    f.ss(std::u8string_view(x, nul ? nul - x : N));
}
template <class N> void feed(Fmt<char8_t>& f, const PreformN<char8_t, N>& x)
{
    f.preformN(x.text, x.number);
}
// Character-sized integers reach the int overload by promotion.
template <std::integral I> void feed(Fmt<char8_t>& f, I x)
{
    f.eat(x);
}
inline void feed(Fmt<char8_t>&, const std::tuple<>&) {}

} // namespace detail

template <class... Args> std::u8string Text::arg(const Args&... args) const
{
    FmtL<char8_t> f(text);
    (detail::feed(f, args), ...);
    return f.giveStr();
}

template <class... Args> QString Text::argQ(const Args&... args) const
{
    FmtL<char8_t> f(text);
    (detail::feed(f, args), ...);
    return f.q();
}

} // namespace loc
