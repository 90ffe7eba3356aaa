// The About window's behaviour: its OK hover pair, and OK hiding the window.
#pragma once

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

} // namespace velmora::forms
