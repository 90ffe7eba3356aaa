#include "ui/win32/application.h"

#include "engine/platform/wtf8.h"

#include <commctrl.h>
#include <objbase.h>

#include <stdexcept>

namespace velmora::win32 {

namespace {

Application::ExceptionReporter& reporter() {
    static Application::ExceptionReporter instance;
    return instance;
}

} // namespace

void Application::initialise() {
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                        ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES};
    if (!InitCommonControlsEx(&controls))
        throw std::runtime_error("Cannot start the common controls");
    // The folder dialog is a shell object and wants a single-threaded
    // apartment. A second call on the thread answers S_FALSE, which is fine.
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
        throw std::runtime_error("Cannot start COM on the window thread");
}

int Application::run() {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Tab and Shift+Tab move the focus between a window's child controls.
        const HWND window = GetAncestor(message.hwnd, GA_ROOT);
        if (window != nullptr && IsDialogMessageW(window, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

void Application::terminate(int exitCode) {
    PostQuitMessage(exitCode);
}

void Application::reportException(const std::string& message) {
    if (reporter()) {
        reporter()(message);
        return;
    }
    using engine::platform::widen;
    MessageBoxW(GetActiveWindow(), widen(message).c_str(), widen(kTitle).c_str(),
                MB_OK | MB_ICONERROR);
}

void Application::setExceptionReporter(ExceptionReporter reporter_) {
    reporter() = std::move(reporter_);
}

} // namespace velmora::win32
