// The About window on Qt: a picture, a few lines about the program, and OK.
#pragma once

#include "forms/Unit2.h"
#include "ui/qt/form.h"

#include <memory>

namespace Ui {
class TAboutForm;
}

class TAboutForm : public ui::Form, private velmora::forms::AboutView {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* parent = nullptr);
    ~TAboutForm() override;

    Ui::TAboutForm& controls() { return *ui_; }

private:
    bool isOKLit() const override;
    void setOKLit(bool lit) override;
    void hideWindow() override;

    std::unique_ptr<Ui::TAboutForm> ui_;
    velmora::forms::TAboutForm logic_{*this};
};
