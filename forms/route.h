// Which handler of a window's logic a control's pointer moves or clicks
// reach, by the control's name in the window's layout. Each face looks the
// names up once, in its own way, and the tests drive the logic by them.
#pragma once

#include <span>
#include <string_view>

namespace velmora::forms {

template <class Logic> struct Route {
    std::string_view control;
    void (Logic::*handler)();
};

// The handler `control`'s route reaches, or null where it has none.
template <class Logic>
constexpr void (Logic::*handlerFor(std::span<const Route<Logic>> routes,
                                   std::string_view control))() {
    for (const Route<Logic>& route : routes) {
        if (route.control == control)
            return route.handler;
    }
    return nullptr;
}

} // namespace velmora::forms
