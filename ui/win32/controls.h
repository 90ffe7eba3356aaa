// Small fixes to the system's edit and list controls.
#pragma once

#include <windows.h>

namespace velmora::win32 {

// Draws the control's sunken edge itself: some themes draw it flat.
void keepSunkenEdge(HWND control);

// Leaves an edit box's text unselected when the focus comes to it by Tab.
void keepTextUnselectedOnTab(HWND edit);

} // namespace velmora::win32
