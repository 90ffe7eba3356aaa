/*
 * Finds the program's module and registers window classes in it, each name once.
 */
#include "ui/win32/window_class.h"

#include "engine/platform/wtf8.h"

#include <stdexcept>
#include <string>

namespace velmora::win32 {

using engine::platform::narrow;

HINSTANCE instance() {
    return GetModuleHandleW(nullptr);
}

void registerWindowClass(const wchar_t* name, WNDPROC windowProc, HBRUSH background, HICON icon) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // A class found under this name ends the call, so several windows can ask for the same class;
    // the procedure, background and icon of the first registration stay in force.
    if (GetClassInfoExW(instance(), name, &windowClass))
        return;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance();
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = background;
    windowClass.hIcon = icon;
    windowClass.lpszClassName = name;
    if (RegisterClassExW(&windowClass) == 0)
        throw std::runtime_error("Cannot register the window class " + narrow(name));
}

} // namespace velmora::win32
