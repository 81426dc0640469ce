/*
 * Converts text between UTF-8, UTF-16 and UTF-32 through detail::copySv, and applies simple case
 * folding one code point at a time. A fold is found in two-level tables: the high bits pick a
 * page's row, and the low bits pick the value within that row's block. simpleCaseFold hands copySv
 * an output iterator that folds each code point as it is appended.
 */
#include "core/u_SkewText.h"

#include "auto_casefold.h"

static_assert(sizeof(wchar_t) == 4, "wide text is read as UTF-32");

char32_t skewtext::simpleCaseFoldCp(char32_t cp) noexcept
{
    using namespace detail;
    // Code points beyond the tables' range have no fold and come back unchanged.
    if (cp > SIMPLE_CF_LAST)
        return cp;
    int row = simpleCfLookup[cp >> SIMPLE_CF_PAGE_SHIFT];
    // A negative row marks a page where no code point folds.
    if (row < 0)
        return cp;
    return simpleCfBlocks[row][cp & (SIMPLE_CF_PAGE_SIZE - 1)];
}

namespace {

// Folds while appending.
struct FoldingInserter
{
    using iterator_category = std::output_iterator_tag;
    using value_type = char32_t;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = void;

    std::u32string* out;

    // Only assignment does any work; * and both forms of ++ return the same object, so every write
    // through the iterator lands here.
    FoldingInserter& operator=(char32_t cp)
    {
        out->push_back(skewtext::simpleCaseFoldCp(cp));
        return *this;
    }
    FoldingInserter& operator*() { return *this; }
    FoldingInserter& operator++() { return *this; }
    FoldingInserter& operator++(int) { return *this; }
};

} // namespace

std::u32string& skewtext::simpleCaseFold(const std::u8string& text, std::u32string& out)
{
    // out is cleared, not replaced, so its capacity is reused between calls.
    out.clear();
    detail::copySv<Utf8>(std::u8string_view(text), FoldingInserter{&out});
    return out;
}

std::u32string skewtext::to(std::u8string_view text, handler::Skip<const char8_t*>)
{
    std::u32string r;
    detail::copySv<Utf8>(text, std::back_inserter(r));
    return r;
}

std::u32string skewtext::to(std::string_view text, handler::Skip<const char*>)
{
    std::u32string r;
    detail::copySv<Utf8>(text, std::back_inserter(r));
    return r;
}

std::u32string skewtext::to(std::u16string_view text, handler::Skip<const char16_t*>)
{
    std::u32string r;
    // A UTF-16 unit never gives more than one code point, so text.size() is an upper bound.
    r.reserve(text.size());
    detail::copySv<Utf16>(text, std::back_inserter(r));
    return r;
}

std::u32string skewtext::toS(const char* text)
{
    // A null pointer gives an empty string and is never passed to string_view.
    if (!text)
        return {};
    return to(std::string_view(text));
}

std::string skewtext::toU8(std::u16string_view text)
{
    std::string r;
    detail::copySv<Utf16>(text, std::back_inserter(r));
    return r;
}

std::string skewtext::toU8(std::u32string_view text)
{
    std::string r;
    detail::copySv<Utf32>(text, std::back_inserter(r));
    return r;
}

std::string skewtext::toU8(std::wstring_view text)
{
    std::string r;
    // Read as UTF-32, which the static_assert above makes true for wchar_t.
    detail::copySv<Utf32>(text, std::back_inserter(r));
    return r;
}
