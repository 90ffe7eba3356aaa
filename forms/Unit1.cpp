#include "forms/Unit1.h"

#include "engine/folder_count.h"
#include "engine/renaming_pass.h"

#include <utility>

namespace velmora::forms {

namespace {

// Collects the renamed names so that the list takes them in one go.
class ListSink final : public engine::RowSink {
public:
    explicit ListSink(MainView& view) : view_(view) {}
    void appendRow(std::string_view name) override { rows_.append(name); }
    void showList() override { view_.setShown(MainControl::ListView, true); }
    ListRows& rows() { return rows_; }

private:
    MainView& view_;
    ListRows rows_;
};

class BusyPointer {
public:
    explicit BusyPointer(MainView& view) : view_(view) { view_.setBusy(true); }
    ~BusyPointer() { view_.setBusy(false); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    MainView& view_;
};

} // namespace

void TMainForm::FormActivate() {
    if (!activatedBefore_)
        LowerMode = true;
    activatedBefore_ = true;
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
    view_.closeWindow();
}

void TMainForm::MinimizeAcClick() {
    view_.setShown(MainControl::MinimizeAc, false);
    view_.minimizeApplication();
}

void TMainForm::FindAcClick() {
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
    // The box can be emptied by typing while the button is lit.
    const std::string folder = view_.folderText();
    if (folder.empty())
        return;
    view_.clearRows();
    {
        const BusyPointer busy(view_);
        ListSink sink(view_);
        engine::runRenamingPass(folder, LowerMode, FoundCount, sink);
        view_.appendRows(std::move(sink.rows()));
    }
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
