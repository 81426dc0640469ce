#pragma once

// What the file dialogs take: zero-terminated string views and file-type filters, and the
// Windows form of a filter list.

#include <span>
#include <string>
#include <string_view>

// A view of a zero-terminated string; an empty view means "not given".
template <class C> class Zsv
{
public:
    constexpr Zsv() noexcept = default;
    constexpr Zsv(const C* s) noexcept : fLength(s ? std::char_traits<C>::length(s) : 0), fData(s)
    {
    }
    Zsv(const std::basic_string<C>& s) noexcept : fLength(s.length()), fData(s.c_str()) {}

    constexpr size_t length() const noexcept { return fLength; }
    constexpr bool empty() const noexcept { return fLength == 0; }
    constexpr const C* c_str() const noexcept { return fData ? fData : EMPTY; }
    constexpr std::basic_string_view<C> sv() const noexcept { return {c_str(), fLength}; }

private:
    static constexpr C EMPTY[1]{};
    size_t fLength = 0;
    const C* fData = nullptr;
};

namespace filedlg {

struct Filter
{
    std::wstring description; // shown to the user, e.g. "All files"
    std::wstring pattern;     // wildcards separated by spaces, e.g. "*.txt *.text"

    // ".txt" for the single plain pattern "*.txt"; empty for several patterns or wildcards
    const wchar_t* extension() const;
};

extern const Filter ALL_FILES;

// Windows notation: "desc (p1 p2)" NUL "p1;p2" NUL ... with the string's own NUL ending the list
std::wstring filterToW32(std::span<const Filter> filters);
// Qt notation: "desc (p1 p2);;desc2 (p3)"
std::wstring filterToQt(std::span<const Filter> filters);

} // namespace filedlg
