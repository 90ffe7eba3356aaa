// Small fixes to the system's edit and list controls.
#pragma once

#include "forms/skin_facts.h"

#include <windows.h>

namespace velmora::win32 {

namespace skin = forms::skin;

// A colour of the skin's palette, for the parts the system draws.
constexpr COLORREF toColorRef(skin::Rgb colour) {
    return RGB(colour.red, colour.green, colour.blue);
}

// The fixes a control can have; or'ed together.
enum ControlFix : unsigned {
    // Draws the control's sunken edge itself, in the skin's greys: some
    // themes draw it flat, and the system's colours clash with the skin.
    kSunkenEdge = 1,
    // Leaves an edit box's text unselected when the focus comes to it by Tab.
    kTextUnselectedOnTab = 2,
    // Keeps a read-only multi-line box on its first line: neither the wheel
    // nor the keys nor a selection by drag scroll it.
    kFirstLineShown = 4,
    // Draws a read-only multi-line box's text itself, with a selection lit in
    // the skin's colours: the system lights it in its own highlight colour,
    // which no single box can change.
    kSelectionInSkin = 8,
};

// Gives the control its fixes, all in one call: the fixes are the data of
// one subclass of the control. Throws std::runtime_error where the system
// refuses the subclass.
void fixControl(HWND control, unsigned fixes);

} // namespace velmora::win32
