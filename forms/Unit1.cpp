#include "forms/Unit1.h"

#include "engine/folder_count.h"
#include "engine/renaming_pass.h"

#include <utility>

namespace velmora::forms {

// Collects the renamed names away from the window, so that the list takes
// them in one go on the window's thread; progress goes there by post.
struct TMainForm::Pass final : engine::RowSink {
    explicit Pass(MainView& view) : view_(view) {}
    void appendRow(std::string_view name) override { rows.append(name); }
    void takeRows(ListRows&& taken) override {
        if (rows.empty())
            rows = std::move(taken); // a million rows change hands without a copy
        else
            rows.append(taken);
    }
    void showList() override { listed = true; }
    void progress(std::size_t done, std::size_t total) override {
        // Tasks run in order, so none of these comes after the pass's end.
        view_.post([&view = view_, done, total] { view.showProgress(done, total); });
    }
    bool stopRequested() const override { return stop.load(std::memory_order_relaxed); }

    MainView& view_;
    ListRows rows;
    bool listed = false;
    std::atomic<bool> stop{false};
};

void TMainForm::FormActivate() {
    if (!activatedBefore_)
        LowerMode = true;
    activatedBefore_ = true;
}

bool TMainForm::FormCloseQuery() {
    if (!passRunning())
        return true;
    closeWhenDone_ = true;
    stopPass();
    return false;
}

void TMainForm::stopPass() {
    if (pass_)
        pass_->stop = true;
}

void TMainForm::MainImageMouseMove() {
    for (MainControl lit : {MainControl::MinimizeAc, MainControl::CloseAc, MainControl::FindAc,
                            MainControl::RenameAc, MainControl::AboutAc}) {
        if (view_.isShown(lit))
            view_.setShown(lit, false);
    }
}

void TMainForm::CloseInMouseMove() {
    lightUp(MainControl::CloseAc, MainControl::MinimizeAc);
}

void TMainForm::MinimizeInMouseMove() {
    lightUp(MainControl::MinimizeAc, MainControl::CloseAc);
}

void TMainForm::FindInMouseMove() {
    lightUp(MainControl::FindAc, MainControl::RenameAc);
}

void TMainForm::RenameInMouseMove() {
    lightUp(MainControl::RenameAc, MainControl::FindAc, !view_.folderText().empty());
}

void TMainForm::AboutInMouseMove() {
    lightUp(MainControl::AboutAc, std::nullopt);
}

// The pointer jumped straight from a neighbour onto this button, so clear the
// neighbour's light first: no background move came between to clear it.
void TMainForm::lightUp(MainControl lit, std::optional<MainControl> neighbour, bool condition) {
    if (neighbour && view_.isShown(*neighbour))
        view_.setShown(*neighbour, false);
    if (condition)
        view_.setShown(lit, true);
}

void TMainForm::CloseAcClick() {
    view_.setShown(MainControl::CloseAc, false);
    if (FormCloseQuery())
        view_.closeWindow();
}

void TMainForm::MinimizeAcClick() {
    view_.setShown(MainControl::MinimizeAc, false);
    view_.minimizeApplication();
}

void TMainForm::FindAcClick() {
    if (passRunning())
        return;
    FoundCount = 0;
    if (view_.isShown(MainControl::ListView)) {
        view_.clearRows();
        view_.setShown(MainControl::ListView, false);
        view_.setFolderText({});
    }
    const std::string folder = view_.pickFolder("Select folder");
    if (!folder.empty())
        view_.setFolderText(folder);
    // Counted from the dialog's answer, not from the box: a cancel counts 0.
    FoundCount = engine::folderCount(folder);
    view_.setShown(MainControl::FindAc, false);
}

void TMainForm::RenameAcClick() {
    if (passRunning())
        return;
    // The box can be emptied by typing while the button is lit.
    const std::string folder = view_.folderText();
    if (folder.empty())
        return;
    view_.clearRows();
    view_.setBusy(true);
    pass_ = std::make_shared<Pass>(view_);
    view_.runAside([pass = pass_, folder, lowerMode = LowerMode,
                    cap = FoundCount] { engine::runRenamingPass(folder, lowerMode, cap, *pass); },
                   [this] { passDone(); });
}

void TMainForm::passDone() {
    const std::shared_ptr<Pass> pass = std::move(pass_);
    view_.showProgress(0, 0);
    view_.setBusy(false);
    if (closeWhenDone_) {
        view_.closeWindow();
        return;
    }
    if (pass->listed)
        view_.setShown(MainControl::ListView, true);
    view_.appendRows(std::move(pass->rows));
    view_.setShown(MainControl::RenameAc, false);
}

void TMainForm::AboutAcClick() {
    view_.showAbout();
}

void TMainForm::UPinClick() {
    view_.setShown(MainControl::LOac, false);
    view_.setShown(MainControl::UPac, true);
    LowerMode = false;
}

void TMainForm::LOinClick() {
    view_.setShown(MainControl::UPac, false);
    view_.setShown(MainControl::LOac, true);
    LowerMode = true;
}

} // namespace velmora::forms
