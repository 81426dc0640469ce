#pragma once

// The program's vector and its non-owning span Buf1d.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <vector>

// The program's vector of results and parameters: a plain std::vector.
template <class T> using SafeVector = std::vector<T>;

// Non-owning span: element count, then pointer to the first element.
template <class T> class Buf1d
{
public:
    using value_type = std::remove_cv_t<T>;
    using iterator = T*;

    constexpr Buf1d() noexcept = default;
    constexpr Buf1d(size_t size, T* data) noexcept : fSize(data ? size : 0), fData(data) {}
    constexpr Buf1d(std::span<T> s) noexcept : fSize(s.size()), fData(s.data()) {}

    template <class Range>
    requires(!std::is_same_v<std::remove_cvref_t<Range>, Buf1d> &&
             std::is_convertible_v<decltype(std::data(std::declval<Range&>())),
                                   T*>) constexpr Buf1d(Range&& r) noexcept
        : fSize(std::size(r)), fData(std::data(r))
    {
    }

    constexpr size_t size() const noexcept { return fSize; }
    constexpr bool empty() const noexcept { return fSize == 0; }
    constexpr T* data() const noexcept { return fData; }
    constexpr T* begin() const noexcept { return fData; }
    constexpr T* end() const noexcept { return fData + fSize; }
    constexpr T& operator[](size_t i) const noexcept { return fData[i]; }
    constexpr T& front() const noexcept { return fData[0]; }
    constexpr T& back() const noexcept { return fData[fSize - 1]; }

    // For indexes that come from outside data.
    T& at(size_t i) const
    {
        if (i >= fSize)
            throw std::out_of_range("[Buf1d.at] Index out of range");
        return fData[i];
    }

    // The part from `start`, at most `count` long; clipped to what exists.
    constexpr Buf1d sub(size_t start, size_t count = SIZE_MAX) const noexcept
    {
        if (start >= fSize)
            return {};
        return Buf1d(std::min(count, fSize - start), fData + start);
    }

    constexpr operator std::span<T>() const noexcept { return {fData, fSize}; }

private:
    size_t fSize = 0;
    T* fData = nullptr;
};
