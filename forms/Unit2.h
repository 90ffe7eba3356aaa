// The About window's behaviour: its OK hover pair, and OK hiding the window.
#pragma once

#include "forms/accessible.h"
#include "forms/route.h"

namespace velmora::forms {

class AboutView {
public:
    virtual bool isOKLit() const = 0;
    virtual void setOKLit(bool lit) = 0;
    // Hides the About window; the main window becomes the active one again.
    virtual void hideWindow() = 0;

protected:
    ~AboutView() = default;
};

class TAboutForm {
public:
    explicit TAboutForm(AboutView& view) : view_(view) {}
    TAboutForm(const TAboutForm&) = delete;
    TAboutForm& operator=(const TAboutForm&) = delete;

    void Image1MouseMove();
    void OKinMouseMove();
    void OKacClick();

private:
    AboutView& view_;
};

// The handlers that pointer moves over the About window's controls reach,
// and those that clicks reach.
inline constexpr Route<TAboutForm> kAboutMoves[] = {
    {"Image1", &TAboutForm::Image1MouseMove},
    {"OKin", &TAboutForm::OKinMouseMove},
};
inline constexpr Route<TAboutForm> kAboutClicks[] = {
    {"OKac", &TAboutForm::OKacClick},
};

// The OK button as assistive technology sees it.
inline constexpr AccessibleImage kAboutImages[] = {
    {"OKin", "OKac", AccessibleRole::Button, "OK"},
};

} // namespace velmora::forms
