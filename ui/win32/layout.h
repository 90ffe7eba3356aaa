// One control of a window's stored layout, as the Win32 windows read it. The
// tables come from the same .ui files the Qt windows are built from, so the
// two faces cannot drift apart.
#pragma once

#include "forms/route.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace velmora::win32 {

enum class ControlKind { Image, Label, Edit, List, Memo };

struct ControlLayout {
    const char* name;
    ControlKind kind;
    int left, top, width, height;
    bool visible;
    bool handCursor;
    const char* hint;   // empty: none
    const char* bitmap; // resource name of an image's bitmap
    const char* font;   // face name: the control's own, or the window's
    const char* text;   // a label's or memo's text, lines ending in CR LF
};

// A control's index in a layout, found while compiling: a name the layout
// lacks stops the build.
template <std::size_t N>
consteval int indexIn(const ControlLayout (&layout)[N], std::string_view name) {
    for (std::size_t i = 0; i < N; ++i)
        if (name == layout[i].name)
            return static_cast<int>(i);
    throw "no control of that name in the layout";
}

// The handler each control of a layout reaches by the routes, by its index;
// null for a control no route names.
template <class Logic, std::size_t N, std::size_t M>
consteval std::array<void (Logic::*)(), N> handlersByIndex(const ControlLayout (&layout)[N],
                                                           const forms::Route<Logic> (&routes)[M]) {
    std::array<void (Logic::*)(), N> handlers{};
    for (const forms::Route<Logic>& route : routes)
        handlers[static_cast<std::size_t>(indexIn(layout, route.control))] = route.handler;
    return handlers;
}

// The layout index of each control a window's logic names, by the value of
// the logic's own enumeration (each entry's `control`, named `name`).
template <class Named, std::size_t N, std::size_t M>
consteval std::array<int, M> indicesOf(const ControlLayout (&layout)[N], const Named (&named)[M]) {
    std::array<int, M> indices{};
    for (const Named& entry : named)
        indices[static_cast<std::size_t>(entry.control)] = indexIn(layout, entry.name);
    return indices;
}

// Calls the handler of the control, if it has one.
template <class Logic, std::size_t N>
void callHandler(const std::array<void (Logic::*)(), N>& handlers, int control, Logic& logic) {
    if (const auto handler = handlers[static_cast<std::size_t>(control)])
        (logic.*handler)();
}

} // namespace velmora::win32
