// Windows of the program's own classes.
#pragma once

#include <windows.h>

namespace velmora::win32 {

// The program's module, which holds its window classes and resources.
HINSTANCE instance();

// Registers a window class of the program's own; a class already registered
// is left as it is.
void registerWindowClass(const char* name, WNDPROC windowProc, HBRUSH background = nullptr,
                         HICON icon = nullptr);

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
