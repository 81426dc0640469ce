#pragma once

// Tag of the empty TinyOpt.
struct tinynull_t
{
    explicit constexpr tinynull_t(int) {}
};
inline constexpr tinynull_t tinynull{0};

// Optional reference, one pointer wide, passed by value; null means empty.
// It never owns its object, so it refuses temporaries that would dangle.
template <class T> class TinyOpt
{
public:
    constexpr TinyOpt() noexcept = default;
    constexpr TinyOpt(tinynull_t) noexcept {}
    constexpr TinyOpt(const T* p) noexcept : fP(p) {}
    constexpr TinyOpt(const T& v) noexcept : fP(&v) {}
    TinyOpt(const T&&) = delete;

    constexpr TinyOpt& operator=(const T* p) noexcept
    {
        fP = p;
        return *this;
    }
    constexpr TinyOpt& operator=(const T& v) noexcept
    {
        fP = &v;
        return *this;
    }
    TinyOpt& operator=(const T&&) = delete;

    constexpr explicit operator bool() const noexcept { return fP != nullptr; }
    constexpr const T& operator*() const noexcept { return *fP; }
    constexpr const T* operator->() const noexcept { return fP; }
    constexpr const T* get() const noexcept { return fP; }

    constexpr const T& orR(const T& fallback) const noexcept { return fP ? *fP : fallback; }
    constexpr T orV(const T& fallback) const { return fP ? *fP : fallback; }

private:
    const T* fP = nullptr;
};
