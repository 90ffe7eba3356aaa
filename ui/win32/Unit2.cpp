#include "ui/win32/Unit2.h"

#include "engine/platform/wtf8.h"

#include "ui/win32/controls.h"
#include "ui/win32/ui_layout_Unit2.h"

#include <oleacc.h>

#include <memory>
#include <vector>

namespace velmora::win32 {

TAboutForm::TAboutForm(HWND owner) : Form(kUnit2Layout, owner, "About Velmora"), owner_(owner) {
    Memo = createChild(Unit2::Memo, L"EDIT", ES_MULTILINE | ES_READONLY | WS_TABSTOP, 0);
    fixControl(Memo, kFirstLineShown | kSelectionInSkin);
    // Every line fits its width at any scale only without the box's margins.
    SendMessageW(Memo, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    bindKeys<forms::TAboutForm>(logic_, forms::kAboutKeys, forms::kAboutClicks);
}

namespace {

// Where pointer moves and clicks go, by layout index, resolved while compiling.
constexpr auto kMoves = handlersByIndex(kUnit2Layout, forms::kAboutMoves);
constexpr auto kClicks = handlersByIndex(kUnit2Layout, forms::kAboutClicks);

} // namespace

void TAboutForm::mouseMoved(int control) {
    callHandler(kMoves, control, logic_);
}

void TAboutForm::clicked(int control) {
    callHandler(kClicks, control, logic_);
}

// For assistive technology the OK button is its idle image, pressed as the
// lit one is clicked.
bool TAboutForm::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message != WM_GETOBJECT)
        return false;
    if (!accessible_) {
        std::vector<AccessibleItem> items;
        exposeImages<forms::TAboutForm>(
            items, forms::kAboutImages, forms::kAboutClicks, forms::kAboutKeys,
            [this](void (forms::TAboutForm::*handler)()) -> std::function<void()> {
                return [this, handler] { (logic_.*handler)(); };
            });
        items.push_back({L"",
                         ROLE_SYSTEM_TEXT,
                         [memo = Memo] {
                             RECT area;
                             GetWindowRect(memo, &area);
                             return area;
                         },
                         {},
                         {},
                         {},
                         Memo});
        accessible_ = std::make_shared<const std::vector<AccessibleItem>>(std::move(items));
    }
    result = answerGetObject(handle(), wParam, lParam, accessible_);
    return result != 0;
}

bool TAboutForm::isOKLit() const {
    return Form::isShown(Unit2::OKac);
}

void TAboutForm::setOKLit(bool lit) {
    Form::setShown(Unit2::OKac, lit);
}

void TAboutForm::hideWindow() {
    const bool wasActive = GetActiveWindow() == handle();
    hide();
    // Where the system hands the activation to no window, the main window
    // takes it back.
    if (wasActive && owner_ != nullptr && GetActiveWindow() != owner_)
        SetActiveWindow(owner_);
}

} // namespace velmora::win32
