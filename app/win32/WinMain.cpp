// Velmora on Windows: changes the letter case of every file name in a folder.
#include "engine/platform/wtf8.h"
#include "ui/win32/Unit1.h"
#include "ui/win32/Unit2.h"
#include "ui/win32/application.h"

#include <windows.h>

#include <shellapi.h>

#include <exception>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showCommand) {
    using namespace velmora::win32;
    try {
        // The windows scale themselves, with their double-size bitmaps on a
        // screen of high resolution, rather than being blown up by the system.
        SetProcessDPIAware();
        Application::initialise();
        TMainForm MainForm;
        TAboutForm AboutForm(MainForm.handle());
        MainForm.setAboutForm(&AboutForm);
        // A folder to start on, as Explorer's folder menu gives it.
        int count = 0;
        if (wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count)) {
            if (count > 1)
                MainForm.openFolder(velmora::engine::platform::narrow(arguments[1]));
            LocalFree(arguments);
        }
        MainForm.show();
        if (showCommand == SW_SHOWMINNOACTIVE || showCommand == SW_MINIMIZE ||
            showCommand == SW_SHOWMINIMIZED)
            ShowWindow(MainForm.handle(), SW_MINIMIZE);
        return Application::run();
    } catch (const std::exception& error) {
        using velmora::engine::platform::widen;
        MessageBoxW(nullptr, widen(error.what()).c_str(), widen(Application::kTitle).c_str(),
                    MB_OK | MB_ICONERROR);
        return 1;
    }
}
