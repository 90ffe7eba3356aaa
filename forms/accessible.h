// What assistive technology sees of a window's image buttons, which are
// drawn, not controls of their own: one row per button, in the order screen
// readers meet them, read by every face. A button is its idle image, which
// is always where the button is; the lit image is only drawn over it.
#pragma once

#include <cstddef>
#include <string_view>

namespace velmora::forms {

enum class AccessibleRole {
    Button, // pressed as a click on its lit image would be
    Choice, // one side of a choice of two, checked while its lit image shows
};

struct AccessibleImage {
    std::string_view idle; // the image that stands for the button
    std::string_view lit;
    AccessibleRole role;
    std::string_view name; // empty: the lit image's hint
};

// The control whose click a press stands for, and whose keys press it too:
// a button's lit image, which lights under the pointer before a click, or
// a choice's own image. It has a route among the window's clicks.
constexpr std::string_view pressedControl(const AccessibleImage& image) {
    return image.role == AccessibleRole::Choice ? image.idle : image.lit;
}

// A child window a screen reader names, by its layout name.
struct AccessibleWindow {
    std::string_view control;
    std::string_view name;
};

// The name a table gives a window; empty where it gives none.
template <std::size_t N>
constexpr std::string_view accessibleNameOf(const AccessibleWindow (&windows)[N],
                                            std::string_view control) {
    for (const AccessibleWindow& window : windows) {
        if (window.control == control)
            return window.name;
    }
    return {};
}

} // namespace velmora::forms
