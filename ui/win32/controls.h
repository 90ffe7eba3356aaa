// Small fixes to the system's edit and list controls.
#pragma once

#include <windows.h>

namespace velmora::win32 {

// The skin's colours, for the parts the system draws.
namespace skin {
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kDarkGrey = RGB(65, 65, 65);
constexpr COLORREF kMidGrey = RGB(128, 128, 128);
constexpr COLORREF kYellowGreen = RGB(198, 255, 0);
} // namespace skin

// Draws the control's sunken edge itself, in the skin's greys: some themes
// draw it flat, and the system's colours clash with the skin.
void keepSunkenEdge(HWND control);

// Leaves an edit box's text unselected when the focus comes to it by Tab.
void keepTextUnselectedOnTab(HWND edit);

// Keeps a read-only multi-line box on its first line: neither the wheel nor
// the keys nor a selection by drag scroll it.
void keepFirstLineShown(HWND memo);

// Draws a read-only multi-line box's text itself, with a selection lit in
// the skin's colours: the system lights it in its own highlight colour,
// which no single box can change.
void drawSelectionInSkin(HWND memo);

} // namespace velmora::win32
