// A borderless, fixed-size window whose look comes from bitmaps, with the
// image controls drawn by the window itself: each later control lies above
// the earlier ones, and pointer moves and clicks go to the topmost visible
// control under the pointer. Edit boxes and lists are real child windows,
// made by the derived window.
#pragma once

#include "forms/accessible.h"
#include "forms/keys.h"
#include "forms/route.h"
#include "ui/win32/accessible.h"
#include "ui/win32/keys.h"
#include "ui/win32/layout.h"

#include <windows.h>

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::win32 {

class Form {
public:
    Form(std::span<const ControlLayout> layout, HWND owner, const char* caption);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    HWND handle() const { return window_; }
    // The window's hint box.
    HWND hints() const { return hints_; }

    // Top-left corner that centres a window of this size on a screen of that
    // size, each coordinate raised to 0 if negative.
    static POINT centredPosition(SIZE screen, SIZE window);

    // Shows the window, centred on the screen the first time.
    void show();
    void hide();
    bool isShown() const { return IsWindowVisible(window_) != FALSE; }

    // Controls are named by their index in the layout, as the generated
    // layout header gives it (Unit1::FindAc).
    bool isShown(int control) const { return shown_[static_cast<std::size_t>(control)]; }
    void setShown(int control, bool shown);
    // The layout index of the topmost visible control at a client point, or
    // -1 where there is none or a child window covers it.
    int controlAt(POINT client) const;
    const ControlLayout& layout(int control) const { return layout_[control]; }
    RECT rectOf(int control) const { return areaOf(layout_[control]); }
    // A length of the layout in pixels of this screen: the layout is drawn
    // for 96 pixels per inch.
    int scaled(int length) const;

protected:
    virtual void mouseMoved(int control) = 0;
    virtual void clicked(int control) = 0;
    // The window became the active one; `from` was active before (or null).
    virtual void activated(HWND from) { (void)from; }
    // Messages the derived window handles itself; false to leave them to the
    // default handling.
    virtual bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    // A child window for a control of the layout, placed by the layout.
    HWND createChild(int control, const wchar_t* className, DWORD style, DWORD exStyle);
    HFONT fontFor(const ControlLayout& control);
    void setBusy(bool busy);

    // Each key of the table presses what its control's click would, while
    // this window is active.
    template <class Logic>
    void bindKeys(Logic& logic, std::span<const forms::KeyCommand> keys,
                  std::span<const forms::Route<Logic>> clicks) {
        std::vector<ACCEL> table;
        for (const forms::KeyCommand& command : keys) {
            const auto handler = forms::handlerFor(clicks, command.control);
            ACCEL accel = acceleratorOf(command);
            accel.cmd = static_cast<WORD>(kFirstKeyCommand + keyPresses_.size());
            table.push_back(accel);
            keyPresses_.push_back([&logic, handler] { (logic.*handler)(); });
        }
        useKeys(table);
    }

    // The layout index of the control of this name; one the layout lacks is
    // a fault of the build.
    int layoutIndexOf(std::string_view name) const;
    // The control's area on the screen, as it is when asked.
    std::function<RECT()> screenAreaOf(int control) const;
    // What assistive technology sees of the image buttons of the logic's
    // table, in its order: each is its idle image, and `press` makes the
    // press action out of the handler a click on its pressed control
    // reaches.
    template <class Logic, class Press>
    void exposeImages(std::vector<AccessibleItem>& items,
                      std::span<const forms::AccessibleImage> images,
                      std::span<const forms::Route<Logic>> clicks,
                      std::span<const forms::KeyCommand> keys, Press press) {
        for (const forms::AccessibleImage& image : images) {
            const std::string_view pressed = forms::pressedControl(image);
            items.push_back(imageItem(image, forms::keysFor(keys, pressed),
                                      press(forms::handlerFor(clicks, pressed))));
        }
    }

private:
    // Commands of the keys' accelerators, above any control's identifier.
    static constexpr WORD kFirstKeyCommand = 0x7000;
    void useKeys(std::vector<ACCEL>& table);
    AccessibleItem imageItem(const forms::AccessibleImage& image, const std::string& keys,
                             std::function<void()> press) const;

    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    RECT areaOf(const ControlLayout& control) const;
    void paint();
    void pointerMoved(WPARAM wParam, LPARAM lParam);
    void updateCursor();
    void relayToHint(UINT message, WPARAM wParam, LPARAM lParam);
    // Gives a control's hint the control's area, or none while it is hidden
    // or the hints are held.
    void placeHint(int index);
    void holdHints(bool held);

    std::span<const ControlLayout> layout_;
    std::vector<bool> shown_;
    std::vector<HBITMAP> bitmaps_;
    std::vector<HFONT> fonts_;
    HACCEL keys_ = nullptr;
    std::vector<std::function<void()>> keyPresses_;
    HWND window_ = nullptr;
    HWND hints_ = nullptr;
    HWND focus_ = nullptr;
    // Shared by all windows: a window that comes up under a resting pointer
    // gets a move with no motion, which must not count.
    static POINT lastPointer_;
    int pressed_ = -1;
    bool placed_ = false;
    bool busy_ = false;
    bool hintsHeld_ = false;
    int dpi_;
};

} // namespace velmora::win32
