#pragma once

// tl::function_ref: a callback passed down without copying or allocating.

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace tl {

template <class Signature> class function_ref;

// Non-owning reference to a callable: the object's address and a trampoline.
// Must not outlive the callable; meant for callbacks that run while the caller waits.
template <class R, class... Args> class function_ref<R(Args...)>
{
public:
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, function_ref> &&
             std::is_invocable_r_v<R, F&, Args...>) function_ref(F&& f)
    noexcept : fObj(toVoid(std::addressof(f))), fCall(&call<std::remove_reference_t<F>>) {}

    R operator()(Args... args) const { return fCall(fObj, std::forward<Args>(args)...); }

private:
    void* fObj;
    R (*fCall)(void*, Args...);

    template <class P> static void* toVoid(P* p) noexcept
    {
        if constexpr (std::is_function_v<P>)
            return reinterpret_cast<void*>(p);
        else
            return const_cast<void*>(static_cast<const volatile void*>(p));
    }

    template <class F> static R call(void* obj, Args... args)
    {
        if constexpr (std::is_function_v<F>)
            return std::invoke(reinterpret_cast<F*>(obj), std::forward<Args>(args)...);
        else
            return std::invoke(*static_cast<F*>(obj), std::forward<Args>(args)...);
    }
};

} // namespace tl
