// The About window: a picture, a few lines about the program, and OK.
#pragma once

#include "form.h"

#include <memory>

namespace Ui {
class TAboutForm;
}

class TAboutForm : public ui::Form {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* parent = nullptr);
    ~TAboutForm() override;

    Ui::TAboutForm& controls() { return *ui_; }

private:
    void Image1MouseMove();
    void OKinMouseMove();
    void OKacClick();

    std::unique_ptr<Ui::TAboutForm> ui_;
};
