#include "ui/qt/Unit2.h"

#include "ui_Unit2.h"

namespace velmora::qt {

TAboutForm::TAboutForm(QWidget* parent)
    : Form(parent), controls_(std::make_unique<Ui::TAboutForm>()) {
    // A dialog's window is marked as its owner's, so taskbars show the
    // program once; a plain window with an owner is not.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    controls_->setupUi(this);
    fitToBackground(*controls_->Image1);
    controls_->Memo->setFocus();
    auto& l = logic_;
    routeTo<forms::TAboutForm>(l, forms::kAboutMoves, forms::kAboutClicks);
    bindKeys<forms::TAboutForm>(l, forms::kAboutKeys, forms::kAboutClicks);
    exposeImages<forms::TAboutForm>(l, forms::kAboutImages, forms::kAboutClicks, forms::kAboutKeys);
}

TAboutForm::~TAboutForm() = default;

bool TAboutForm::isOKLit() const {
    return !controls_->OKac->isHidden();
}

void TAboutForm::setOKLit(bool lit) {
    controls_->OKac->setVisible(lit);
}

void TAboutForm::hideWindow() {
    hide();
}

} // namespace velmora::qt
