// The main window on Qt: a skinned face of image buttons over one background,
// the folder box, and the list of renamed files. Its behaviour is the shared
// window logic; this class shows it.
#pragma once

#include "forms/Unit1.h"
#include "ui/qt/form.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>

class QLabel;
class QThread;

namespace Ui {
class TMainForm;
}

namespace velmora::qt {

class TAboutForm;

class TMainForm : public Form, private forms::MainView {
    Q_OBJECT
public:
    // Asks the user for a folder; returns its path, or an empty text when
    // the user cancels.
    using FolderPicker = std::function<QString(QWidget* owner, const QString& caption)>;

    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    void setAboutForm(TAboutForm* aboutForm) { AboutForm = aboutForm; }
    void setFolderPicker(FolderPicker picker) { pickFolder_ = std::move(picker); }

    // A folder from the command line or a drop: in the box and counted.
    void openFolder(const QString& folder);

    std::int32_t foundCount() const { return logic_.foundCount(); }
    // Whether a pass, an undo or a Find's count runs aside.
    bool commandRunning() const { return logic_.commandRunning(); }
    bool lowerMode() const { return logic_.lowerMode(); }

protected:
    // While a pass runs, the window stays until the pass has stopped.
    void closeEvent(QCloseEvent* event) override;
    // Ctrl+Z that no control of the window took.
    void keyPressEvent(QKeyEvent* event) override;
    // Ctrl+Z in the folder box, seen before the box takes it for itself.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // One folder dragged from a file manager, dropped anywhere on the window.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void connectHandlers();
    void exposeControls();

    bool isShown(forms::MainControl control) const override;
    void setShown(forms::MainControl control, bool shown) override;
    std::string folderText() const override;
    void setFolderText(const std::string& text) override;
    void forgetTyping() override;
    void clearRows() override;
    void appendRows(forms::ListRows&& rows) override;
    std::string pickFolder(const std::string& caption) override;
    void showNote(const std::string& text) override;
    void setBusy(bool busy) override;
    void runAside(std::function<void()> work, std::function<void()> done) override;
    void post(std::function<void()> task) override;
    void showProgress(std::size_t done, std::size_t total) override;
    void closeWindow() override;
    void hideWindows() override;
    void minimizeApplication() override;
    void showAbout() override;

    std::unique_ptr<Ui::TMainForm> controls_;
    // The logic's controls, by MainControl.
    std::array<QWidget*, std::size(forms::kMainControls)> shownControls_{};
    TAboutForm* AboutForm = nullptr;
    FolderPicker pickFolder_;
    QThread* worker_ = nullptr;
    QLabel* note_ = nullptr;
    forms::TMainForm logic_{*this};
};

} // namespace velmora::qt
