#pragma once
// A seam is a std::function a higher layer binds; unbound (tests, tools, a
// window not made yet) it does nothing.
#include <utility>

namespace mf {

template <typename F, typename... A>
void callSeam(const F& f, A&&... a)
{
    if (f)
        f(std::forward<A>(a)...);
}

} // namespace mf
