// The About window on Qt: a picture, a few lines about the program, and OK.
#pragma once

#include "forms/Unit2.h"
#include "ui/qt/form.h"

#include <memory>

namespace Ui {
class TAboutForm;
}

namespace velmora::qt {

class TAboutForm : public Form, private forms::AboutView {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* parent = nullptr);
    ~TAboutForm() override;

private:
    bool isOKLit() const override;
    void setOKLit(bool lit) override;
    void hideWindow() override;

    std::unique_ptr<Ui::TAboutForm> controls_;
    forms::TAboutForm logic_{*this};
};

} // namespace velmora::qt
