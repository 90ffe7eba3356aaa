// What assistive technology sees of a skinned window through MSAA (and UI
// Automation, which reads MSAA): the image buttons, which are no windows of
// their own, as named buttons with a press action, and the child windows
// under names of their own.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora::win32 {

struct AccessibleItem {
    std::wstring name;          // empty: a child window's own text, as it is now
    long role;                  // ROLE_SYSTEM_...
    std::function<RECT()> area; // on the screen
    std::function<bool()> shown;
    std::function<bool()> checked; // empty: not a toggle
    std::function<void()> press;   // empty: no action
    HWND window = nullptr;         // a child window, which answers for itself
    std::wstring keys{};           // the keys that press it ("Alt+F, Ctrl+O")
    bool namedByItsText = false;   // the window's text, as it is now, for a name
};

using AccessibleItems = std::shared_ptr<const std::vector<AccessibleItem>>;

// The answer to WM_GETOBJECT for the window's client area; 0 for other objects.
LRESULT answerGetObject(HWND window, WPARAM wParam, LPARAM lParam, const AccessibleItems& items);

} // namespace velmora::win32
