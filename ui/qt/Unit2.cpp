#include "ui/qt/Unit2.h"

#include "ui_Unit2.h"

TAboutForm::TAboutForm(QWidget* parent)
    : ui::Form(parent), ui_(std::make_unique<Ui::TAboutForm>()) {
    ui_->setupUi(this);
    fitToBackground(*ui_->Image1);
    ui_->Memo->setFocus();
    auto& l = logic_;
    connect(ui_->Image1, &ui::Image::mouseMoved, this, [&l] { l.Image1MouseMove(); });
    connect(ui_->OKin, &ui::Image::mouseMoved, this, [&l] { l.OKinMouseMove(); });
    connect(ui_->OKac, &ui::Image::clicked, this, [&l] { l.OKacClick(); });
}

TAboutForm::~TAboutForm() = default;

bool TAboutForm::isOKLit() const {
    return !ui_->OKac->isHidden();
}

void TAboutForm::setOKLit(bool lit) {
    ui_->OKac->setVisible(lit);
}

void TAboutForm::hideWindow() {
    hide();
}
