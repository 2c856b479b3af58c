#pragma once

#include <memory>
#include <type_traits>
#include <utility>

// A callable handed down a call by reference: unlike std::function it
// never copies the callable nor takes memory for it, so it must not outlive
// the callable (a lambda written as the argument lives until the call
// returns).
template <class Signature>
class FunctionRef;

template <class R, class... Args>
class FunctionRef<R(Args...)> {
public:
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, FunctionRef> &&
                                                std::is_invocable_r_v<R, F&, Args...>>>
    FunctionRef(F&& Callable) noexcept  // NOLINT: converts like std::function
        : m_Callable(const_cast<void*>(static_cast<const void*>(std::addressof(Callable)))),
          m_Call([](void* callable, Args... args) -> R {
              return (*static_cast<std::remove_reference_t<F>*>(callable))(std::forward<Args>(args)...);
          }) {}

    R operator()(Args... args) const { return m_Call(m_Callable, std::forward<Args>(args)...); }

private:
    void* m_Callable;
    R (*m_Call)(void*, Args...);
};
