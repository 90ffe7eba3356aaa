#include "ui/win32/window_class.h"

namespace velmora::win32 {

HINSTANCE instance() {
    return GetModuleHandleW(nullptr);
}

void registerWindowClass(const wchar_t* name, WNDPROC windowProc, HBRUSH background, HICON icon) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    if (GetClassInfoExW(instance(), name, &windowClass))
        return;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance();
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = background;
    windowClass.hIcon = icon;
    windowClass.lpszClassName = name;
    RegisterClassExW(&windowClass);
}

} // namespace velmora::win32
