// Windows of the program's own classes.
#pragma once

#include <windows.h>

namespace velmora::win32 {

// The program's module, which holds its window classes and resources.
HINSTANCE instance();

// Registers a window class of the program's own; a class already registered
// is left as it is. Throws std::runtime_error where the system refuses it.
void registerWindowClass(const wchar_t* name, WNDPROC windowProc, HBRUSH background = nullptr,
                         HICON icon = nullptr);

// For a window procedure: the object the window was created for (the last
// argument of CreateWindowEx), kept in the window's user data from
// WM_NCCREATE through WM_NCDESTROY, and null outside that span. The object's
// handle member follows the window over the same span.
template <class Owner>
Owner* windowOwner(HWND window, UINT message, LPARAM lParam, HWND Owner::*handle) {
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (owner != nullptr && message == WM_NCCREATE)
        owner->*handle = window;
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        if (owner != nullptr)
            owner->*handle = nullptr;
    }
    return owner;
}

} // namespace velmora::win32
