/*
 * Runs the About window: a move over OKin shows the lit OKac, a move over Image1 hides it, and a
 * click on OKac dismisses the window.
 */
#include "Unit2.h"

#include "ui_Unit2.h"

TAboutForm::TAboutForm(QWidget* parent)
    : ui::Form(parent), ui_(std::make_unique<Ui::TAboutForm>()) {
    ui_->setupUi(this);
    fitToBackground(*ui_->Image1);
    ui_->Memo->setFocus();
    connect(ui_->Image1, &ui::Image::mouseMoved, this, &TAboutForm::Image1MouseMove);
    connect(ui_->OKin, &ui::Image::mouseMoved, this, &TAboutForm::OKinMouseMove);
    connect(ui_->OKac, &ui::Image::clicked, this, &TAboutForm::OKacClick);
}

TAboutForm::~TAboutForm() = default;

void TAboutForm::Image1MouseMove() {
    if (ui_->OKac->isVisible())
        ui_->OKac->hide();
}

void TAboutForm::OKinMouseMove() { ui_->OKac->show(); }

// Hides rather than destroys, so the same object can be shown again.
void TAboutForm::OKacClick() { hide(); }
