#include "forms/Unit1.h"

#include "engine/folder_count.h"
#include "engine/renaming_pass.h"
#include "engine/undo.h"
#include "forms/pass_note.h"

#include <exception>
#include <utility>

namespace velmora::forms {
namespace {

// An exception on the view's other thread would end the program there
// without a word: it is caught, and thrown again on the window's thread
// once done has put the window back.
void runAsideCarrying(MainView& view, std::function<void()> work, std::function<void()> done) {
    auto failure = std::make_shared<std::exception_ptr>();
    view.runAside(
        [work = std::move(work), failure] {
            try {
                work();
            } catch (...) {
                *failure = std::current_exception();
            }
        },
        [done = std::move(done), failure] {
            done();
            if (*failure)
                std::rethrow_exception(*failure);
        });
}

} // namespace

// Collects the renamed names away from the window, so that the list takes
// them in one go on the window's thread; progress goes there by post. An
// undo reports as a pass does.
struct TMainForm::Pass final : engine::RowSink {
    Pass(MainView& view, std::string folderText, bool undoing)
        : view_(view), folder(std::move(folderText)), undo(undoing) {}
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
    void recorded() override { onRecord = true; }
    void keptFile(const engine::KeptFile& file) override { trouble.keptFile(file); }
    void folderFailed(std::error_code error) override { trouble.folderFailed(error); }
    void setAside(std::string_view oldName, std::string_view now, std::string_view) override {
        trouble.setAside(oldName, now);
    }
    void recordFailed(std::string_view, std::error_code error) override {
        trouble.recordFailed(error);
    }
    void stranded(std::string_view oldName, std::string_view now, std::error_code) override {
        trouble.stranded(oldName, now);
    }
    void nothingToUndo() override { trouble.nothingToUndo(); }

    MainView& view_;
    const std::string folder;
    const bool undo;
    ListRows rows;
    bool listed = false;
    // The pass's record is on disk, for Ctrl+Z to take it back.
    bool onRecord = false;
    PassTrouble trouble;
    std::atomic<bool> stop{false};
};

// The first activation picks lower case. LowerMode starts true and no click
// can come before the window is first active, so the reset cannot be seen;
// it is kept because the original design of the window makes it, and a later
// change to the start-up state would need it.
void TMainForm::FormActivate() {
    if (!activatedBefore_)
        LowerMode = true;
    activatedBefore_ = true;
}

bool TMainForm::FormCloseQuery() {
    if (!commandRunning())
        return true;
    closeWhenDone_ = true;
    stopPass();
    view_.hideWindows();
    return false;
}

bool TMainForm::closedWhenDone() {
    if (closeWhenDone_)
        view_.closeWindow();
    return closeWhenDone_;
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
    if (commandRunning())
        return;
    startOver();
    const std::string folder = view_.pickFolder("Select folder");
    if (!folder.empty())
        view_.setFolderText(folder);
    // Counted from the dialog's answer, not from the box: a cancel counts 0.
    count(folder);
    view_.setShown(MainControl::FindAc, false);
}

void TMainForm::OpenFolder(const std::string& folder) {
    if (commandRunning() || folder.empty())
        return;
    startOver();
    view_.setFolderText(folder);
    count(folder);
}

void TMainForm::startOver() {
    renamed_.clear();
    FoundCount = 0;
    view_.showNote({});
    if (view_.isShown(MainControl::ListView)) {
        view_.clearRows();
        view_.setShown(MainControl::ListView, false);
        view_.setFolderText({});
    }
}

void TMainForm::count(const std::string& folder) {
    // A cancel counts 0, at once.
    if (folder.empty())
        return;
    struct Count {
        std::string folder;
        engine::FolderCount found{};
    };
    auto counted = std::make_shared<Count>(Count{folder});
    counting_ = true;
    view_.setBusy(true);
    runAsideCarrying(
        view_, [counted] { counted->found = engine::folderCount(counted->folder); },
        [this, counted] {
            counting_ = false;
            view_.setBusy(false);
            if (closedWhenDone())
                return;
            FoundCount = counted->found.count;
            if (counted->found.error) {
                PassTrouble trouble;
                trouble.folderFailed(counted->found.error);
                view_.showNote(trouble.note());
            }
        });
}

void TMainForm::RenameAcClick() {
    if (commandRunning())
        return;
    // The box can be emptied by typing while the button is lit.
    const std::string folder = view_.folderText();
    if (folder.empty())
        return;
    runAside(std::make_shared<Pass>(view_, folder, false),
             [lowerMode = LowerMode, cap = FoundCount](Pass& pass) {
                 engine::runRenamingPass(pass.folder, lowerMode, cap, pass);
             });
}

bool TMainForm::UndoKey() {
    if (commandRunning() || renamed_.empty())
        return false;
    // Taken back once: the next Ctrl+Z goes to the Rename before it.
    std::string folder = std::move(renamed_.back());
    renamed_.pop_back();
    runAside(std::make_shared<Pass>(view_, std::move(folder), true),
             [](Pass& pass) { engine::runUndo(pass.folder, pass); });
    return true;
}

// Rename and undo alike: the list emptied, the busy pointer, and the work
// on the view's other thread.
void TMainForm::runAside(std::shared_ptr<Pass> pass, std::function<void(Pass&)> work) {
    view_.clearRows();
    view_.showNote({});
    view_.setBusy(true);
    pass_ = std::move(pass);
    runAsideCarrying(
        view_, [pass = pass_, work = std::move(work)] { work(*pass); }, [this] { passDone(); });
}

void TMainForm::passDone() {
    const std::shared_ptr<Pass> pass = std::move(pass_);
    view_.showProgress(0, 0);
    view_.setBusy(false);
    if (closedWhenDone())
        return;
    if (pass->listed)
        view_.setShown(MainControl::ListView, true);
    view_.appendRows(std::move(pass->rows));
    view_.showNote(pass->trouble.note());
    if (pass->undo)
        return; // the pointer may rest on a lit button, which the key left alone
    view_.setShown(MainControl::RenameAc, false);
    // Ctrl+Z belongs to the pass now, not to the typing that came before it.
    view_.forgetTyping();
    // Only a pass on record can be taken back: after one that renamed
    // nothing, Ctrl+Z would take back an older pass, perhaps not this
    // window's.
    if (pass->onRecord)
        renamed_.push_back(pass->folder);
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
