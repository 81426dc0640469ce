#pragma once

// dumb::Sp: a shared pointer whose use counter lives in the object it points at.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <limits>
#include <type_traits>

namespace dumb {

template <class T> class Sp;

// Base of objects shared through dumb::Sp: the use counter lives inside the object,
// so a shared object costs no control block.
class SpTarget
{
public:
    SpTarget() noexcept = default;
    // A copy is a new object that no Sp points at yet.
    SpTarget(const SpTarget&) noexcept {}
    SpTarget& operator=(const SpTarget&) noexcept { return *this; }

private:
    template <class T> friend class Sp;

    std::atomic<int64_t> fRefCount{0};

    void raise() noexcept
    {
        auto before = fRefCount.fetch_add(1);
        if (before < 0 || before == std::numeric_limits<int64_t>::max())
            std::terminate();
    }

    // True when this was the last reference.
    bool release() noexcept
    {
        auto before = fRefCount.fetch_sub(1);
        if (before <= 0)
            std::terminate();
        return before == 1;
    }

    int64_t count() const noexcept
    {
        auto value = fRefCount.load();
        if (value <= 0)
            std::terminate();
        return value;
    }
};

// Intrusive reference-counted pointer, one pointer wide. The last release deletes
// through T itself, so T needs a virtual destructor only when it is deleted through a base.
template <class T> class Sp
{
public:
    using element_type = T;

    constexpr Sp() noexcept = default;
    constexpr Sp(std::nullptr_t) noexcept {}
    explicit Sp(T* p) noexcept : fP(add(p)) {}
    Sp(const Sp& other) noexcept : fP(add(other.get())) {}
    Sp(Sp&& other) noexcept : fP(other.fP.exchange(nullptr)) {}
    // constexpr so that a table of records holding an Sp can be constant-initialized
    constexpr ~Sp()
    {
        if (!std::is_constant_evaluated())
            assignRelease(nullptr);
    }

    Sp& operator=(const Sp& other) noexcept
    {
        assignRelease(add(other.get()));
        return *this;
    }

    Sp& operator=(Sp&& other) noexcept
    {
        assignRelease(other.fP.exchange(nullptr));
        return *this;
    }

    Sp& operator=(std::nullptr_t) noexcept
    {
        reset();
        return *this;
    }

    void reset() noexcept { assignRelease(nullptr); }
    void reset(T* p) noexcept { assignRelease(add(p)); }

    // Takes over a reference the caller already holds: p's counter is not raised.
    void assignRelease(T* p) noexcept { release(fP.exchange(p)); }

    static T* add(T* p) noexcept
    {
        if (p)
            target(p)->raise();
        return p;
    }

    T* get() const noexcept { return fP.load(std::memory_order_relaxed); }
    T* operator->() const noexcept { return get(); }
    T& operator*() const noexcept { return *get(); }
    explicit operator bool() const noexcept { return get() != nullptr; }

    int64_t refCount() const noexcept
    {
        auto p = get();
        return p ? target(p)->count() : 0;
    }

    friend bool operator==(const Sp& a, const Sp& b) noexcept { return a.get() == b.get(); }
    friend bool operator==(const Sp& a, std::nullptr_t) noexcept { return !a; }

private:
    std::atomic<T*> fP{nullptr};

    static SpTarget* target(T* p) noexcept
    {
        return static_cast<SpTarget*>(const_cast<std::remove_cv_t<T>*>(p));
    }

    static void release(T* p) noexcept
    {
        if (p && target(p)->release())
            delete p;
    }
};

} // namespace dumb
