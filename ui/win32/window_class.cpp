#include "ui/win32/window_class.h"

namespace velmora::win32 {

HINSTANCE instance() {
    return GetModuleHandleA(nullptr);
}

void registerWindowClass(const char* name, WNDPROC windowProc, HBRUSH background, HICON icon) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    if (GetClassInfoExA(instance(), name, &windowClass))
        return;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance();
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.hbrBackground = background;
    windowClass.hIcon = icon;
    windowClass.lpszClassName = name;
    RegisterClassExA(&windowClass);
}

} // namespace velmora::win32
