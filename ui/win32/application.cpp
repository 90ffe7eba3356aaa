#include "ui/win32/application.h"

#include "engine/platform/wtf8.h"

#include <commctrl.h>
#include <objbase.h>

#include <stdexcept>
#include <utility>
#include <vector>

namespace velmora::win32 {

namespace {

Application::ExceptionReporter& reporter() {
    static Application::ExceptionReporter instance;
    return instance;
}

// A window's accelerators, by window: a program has two.
std::vector<std::pair<HWND, HACCEL>>& windowKeys() {
    static std::vector<std::pair<HWND, HACCEL>> keys;
    return keys;
}

HACCEL keysOf(HWND window) {
    for (const auto& [owner, keys] : windowKeys()) {
        if (owner == window)
            return keys;
    }
    return nullptr;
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
        // The window's keys first: Enter and Esc are its commands, not the
        // dialog navigation's.
        if (const HACCEL keys = window != nullptr ? keysOf(window) : nullptr;
            keys != nullptr && TranslateAcceleratorW(window, keys, &message))
            continue;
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

void Application::useKeys(HWND window, HACCEL keys) {
    auto& all = windowKeys();
    std::erase_if(all, [window](const auto& entry) { return entry.first == window; });
    if (keys != nullptr)
        all.emplace_back(window, keys);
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
