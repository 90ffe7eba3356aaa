// The main window: a skinned face of image buttons over one background, the
// folder box, and the list of renamed files.
#pragma once

#include "form.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace Ui {
class TMainForm;
}

class TAboutForm;
namespace ui {
class Image;
}

class TMainForm : public ui::Form {
    Q_OBJECT
public:
    // Asks the user for a folder; returns its path, or an empty text when
    // the user cancels.
    using FolderPicker = std::function<QString(QWidget* owner, const QString& caption)>;

    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    void setAboutForm(TAboutForm* aboutForm) { AboutForm = aboutForm; }
    void setFolderPicker(FolderPicker picker) { pickFolder_ = std::move(picker); }

    std::int32_t foundCount() const { return FoundCount; }
    bool lowerMode() const { return LowerMode; }

    // The controls, by name; for tests and for the About window.
    Ui::TMainForm& controls() { return *ui_; }

private:
    void FormActivate();
    void MainImageMouseMove();
    void CloseInMouseMove();
    void MinimizeInMouseMove();
    void FindInMouseMove();
    void RenameInMouseMove();
    void AboutInMouseMove();
    void CloseAcClick();
    void MinimizeAcClick();
    void FindAcClick();
    void RenameAcClick();
    void AboutAcClick();
    void UPinClick();
    void LOinClick();

    void connectHandlers();
    // Lights a pair's image after hiding its neighbour's, if the pair's
    // condition holds.
    void lightUp(ui::Image* lit, ui::Image* neighbour, bool condition = true);

    std::unique_ptr<Ui::TMainForm> ui_;
    TAboutForm* AboutForm = nullptr;
    FolderPicker pickFolder_;
    bool activatedBefore_ = false;

    // The cap for the next renaming pass, set by each Find.
    std::int32_t FoundCount = 0;
    bool LowerMode = true;
};
