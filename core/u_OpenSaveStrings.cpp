/*
 * Builds file-dialog filter strings in Windows and Qt notation, and finds a filter's single
 * extension.
 */
#include "core/u_OpenSaveStrings.h"

#include <algorithm>

const filedlg::Filter filedlg::ALL_FILES{L"All files", L"*"};

const wchar_t* filedlg::Filter::extension() const
{
    std::wstring_view p = pattern;
    if (!p.starts_with(L"*."))
        return L"";
    // Another wildcard or a space after "*." means there is no single extension: "*.*" and "*.txt
    // *.text" both give "".
    if (p.find_first_of(L"*? ", 2) != std::wstring_view::npos)
        return L"";
    // Points into pattern, so the result lives only as long as this Filter.
    return pattern.c_str() + 1;
}

std::wstring filedlg::filterToW32(std::span<const Filter> filters)
{
    std::wstring r;
    for (auto& f : filters) {
        r.append(f.description).append(L" (").append(f.pattern).append(L")");
        r.push_back(L'\0');
        auto where = r.length();
        r.append(f.pattern);
        // Only the copy after the first NUL changes: {"Text", "*.txt *.text"} gives "Text (*.txt
        // *.text)" NUL "*.txt;*.text" NUL.
        std::replace(r.begin() + where, r.end(), L' ', L';');
        r.push_back(L'\0');
    }
    return r;
}

std::wstring filedlg::filterToQt(std::span<const Filter> filters)
{
    std::wstring r;
    for (auto& f : filters) {
        r.append(f.description).append(L" (").append(f.pattern).append(L");;");
    }
    // Drops the last ";;"; an empty list stays empty.
    if (!r.empty())
        r.resize(r.length() - 2);
    return r;
}
