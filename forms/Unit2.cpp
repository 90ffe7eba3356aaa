/*
 * Turns pointer moves and clicks into view calls, keeping no state itself.
 */
#include "forms/Unit2.h"

namespace velmora::forms {

void TAboutForm::Image1MouseMove() {
    // Further moves while unlit set nothing.
    if (view_.isOKLit())
        view_.setOKLit(false);
}

void TAboutForm::OKinMouseMove() {
    view_.setOKLit(true);
}

void TAboutForm::OKacClick() {
    view_.hideWindow();
}

} // namespace velmora::forms
