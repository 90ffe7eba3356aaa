// The object behind a window of our own class.
#pragma once

#include <windows.h>

namespace velmora::win32 {

// For a window procedure: the object the window was created for (the last
// argument of CreateWindowEx), kept in the window's user data from
// WM_NCCREATE through WM_NCDESTROY; null outside that span.
template <class Owner> Owner* windowOwner(HWND window, UINT message, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message == WM_NCDESTROY)
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    return owner;
}

} // namespace velmora::win32
