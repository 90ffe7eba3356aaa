// The About window on Win32: a picture, a few lines about the program, and OK.
#pragma once

#include "forms/Unit2.h"
#include "ui/win32/accessible.h"
#include "ui/win32/form.h"

namespace velmora::win32 {

class TAboutForm : public Form, private forms::AboutView {
public:
    // Owned by the main window, so that it never hides behind it.
    explicit TAboutForm(HWND owner);

    HWND memo() const { return Memo; }

private:
    void mouseMoved(int control) override;
    void clicked(int control) override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    bool isOKLit() const override;
    void setOKLit(bool lit) override;
    void hideWindow() override;

    HWND owner_;
    HWND Memo = nullptr;
    AccessibleItems accessible_;
    forms::TAboutForm logic_{*this};
};

} // namespace velmora::win32
