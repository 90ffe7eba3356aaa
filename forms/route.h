// Which handler of a window's logic a control's pointer moves or clicks
// reach, by the control's name in the window's layout. Each face looks the
// names up once, in its own way, and the tests drive the logic by them.
#pragma once

#include <string_view>

namespace velmora::forms {

template <class Logic> struct Route {
    std::string_view control;
    void (Logic::*handler)();
};

} // namespace velmora::forms
