// The main window's behaviour, free of any toolkit: the hover pairs, the case
// selector, the Find and Rename commands, Ctrl+Z after a Rename, Close,
// Minimize and About. Each toolkit's window implements MainView and calls the
// handlers.
#pragma once

#include "forms/accessible.h"
#include "forms/list_rows.h"
#include "forms/route.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::forms {

// The controls whose visibility the handlers read or change.
enum class MainControl { CloseAc, MinimizeAc, RenameAc, AboutAc, FindAc, UPac, LOac, ListView };

// Each of them by its name in the main window's layout.
struct NamedControl {
    MainControl control;
    std::string_view name;
};
inline constexpr NamedControl kMainControls[] = {
    {MainControl::CloseAc, "CloseAc"},   {MainControl::MinimizeAc, "MinimizeAc"},
    {MainControl::RenameAc, "RenameAc"}, {MainControl::AboutAc, "AboutAc"},
    {MainControl::FindAc, "FindAc"},     {MainControl::UPac, "UPac"},
    {MainControl::LOac, "LOac"},         {MainControl::ListView, "ListView"},
};

class MainView {
public:
    virtual bool isShown(MainControl control) const = 0;
    virtual void setShown(MainControl control, bool shown) = 0;

    // The folder box's text as the bytes the engine takes: in the system's
    // 8-bit encoding on POSIX, and as WTF-8 on Windows (engine/platform/wtf8.h).
    virtual std::string folderText() const = 0;
    virtual void setFolderText(const std::string& text) = 0;
    // Empties the folder box's own undo history, leaving its text, caret and
    // selection as they are.
    virtual void forgetTyping() = 0;

    virtual void clearRows() = 0;
    // Appends rows numbered on from the current count; the last one appended
    // becomes the selected row. The view may keep the rows' memory, which
    // saves a copy of a whole folder's names when its list is empty.
    virtual void appendRows(ListRows&& rows) = 0;

    // Shows the modal folder dialog with this caption, owned by the main
    // window, with the program's windows taking no input while it is open.
    // Returns the chosen folder's path, or an empty text on cancel.
    virtual std::string pickFolder(const std::string& caption) = 0;

    // Shows the note a command left (pass_note.h) in the list's place, over
    // the list's foot; an empty text takes it away.
    virtual void showNote(const std::string& text) = 0;

    // The pointer of a program that works in the background while a long
    // command runs aside; the window still answers meanwhile.
    virtual void setBusy(bool busy) = 0;

    // Runs work away from the window's thread, so that the window goes on
    // painting and answering, then done on the window's thread. A view that
    // has no other thread runs both at once. The window logic gives work
    // that throws nothing: what its command throws comes out of done, on
    // the window's thread, where the face reports it as any handler's.
    virtual void runAside(std::function<void()> work, std::function<void()> done) {
        work();
        done();
    }
    // Runs task on the window's thread soon; callable from any thread. The
    // view drops what is still waiting when it goes.
    virtual void post(std::function<void()> task) { task(); }
    // The progress of a long command on the taskbar button: done of total;
    // a total of 0 takes it away.
    virtual void showProgress(std::size_t /*done*/, std::size_t /*total*/) {}

    // Closing the main window ends the program.
    virtual void closeWindow() = 0;
    // Takes the program's windows off the screen at once, while a command
    // that was asked to stop still ends; closeWindow then ends the program.
    virtual void hideWindows() = 0;
    virtual void minimizeApplication() = 0;
    // Shows and activates the About window; does nothing while it is shown.
    virtual void showAbout() = 0;

protected:
    ~MainView() = default;
};

class TMainForm {
public:
    explicit TMainForm(MainView& view) : view_(view) {}
    TMainForm(const TMainForm&) = delete;
    TMainForm& operator=(const TMainForm&) = delete;

    void FormActivate();
    // Asked before the main window closes: false while a command runs
    // aside; the windows go at once, and a pass or an undo stops at its next
    // file and then closes the window itself.
    bool FormCloseQuery();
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
    // A folder given from outside the window (the command line, a folder
    // dropped on it): into the box and counted, as if FIND 'EM had picked
    // it. Ignored while a pass runs.
    void OpenFolder(const std::string& folder);
    // Ctrl+Z that the folder box has no typing of its own to take back:
    // takes back the newest Rename since the window started, or since the
    // last Find, that no Ctrl+Z has taken back yet. Returns whether it did;
    // a key it did not take goes on to the box.
    bool UndoKey();

    std::int32_t foundCount() const { return FoundCount; }
    bool lowerMode() const { return LowerMode; }
    // Whether a renaming pass, an undo or a Find's count runs aside.
    bool commandRunning() const { return pass_ != nullptr || counting_; }
    // Asks a running pass or undo to stop at its next file. A view torn down
    // while one runs calls this, then waits for its thread.
    void stopPass();

private:
    // Lights a pair's image after hiding its neighbour's, if the pair's
    // condition holds.
    void lightUp(MainControl lit, std::optional<MainControl> neighbour, bool condition = true);

    // The start of Find and of a folder from outside: the list, the note
    // and the passes Ctrl+Z could take back go.
    void startOver();
    // Counts the folder for the next Rename, aside: a count may wait for
    // another program's pass over the folder. One that cannot be read
    // leaves a note.
    void count(const std::string& folder);
    // Whether a command that was asked to close the window has ended, and
    // closed it.
    bool closedWhenDone();

    struct Pass;
    void runAside(std::shared_ptr<Pass> pass, std::function<void(Pass&)> work);
    void passDone();

    MainView& view_;
    bool activatedBefore_ = false;
    // The running pass or undo, shared with the thread that runs it.
    std::shared_ptr<Pass> pass_;
    bool counting_ = false;
    bool closeWhenDone_ = false;
    // The folders of the Renames that Ctrl+Z may take back, the newest last.
    std::vector<std::string> renamed_;

    // The cap for the next renaming pass, set by each Find.
    std::int32_t FoundCount = 0;
    bool LowerMode = true;
};

// The handlers that pointer moves over the main window's controls reach: an
// idle image's move lights its pair.
inline constexpr Route<TMainForm> kMainMoves[] = {
    {"MainImage", &TMainForm::MainImageMouseMove},   {"CloseIn", &TMainForm::CloseInMouseMove},
    {"MinimizeIn", &TMainForm::MinimizeInMouseMove}, {"FindIn", &TMainForm::FindInMouseMove},
    {"RenameIn", &TMainForm::RenameInMouseMove},     {"AboutIn", &TMainForm::AboutInMouseMove},
};
// The handlers that clicks reach: on a lit image, or on the case selector.
inline constexpr Route<TMainForm> kMainClicks[] = {
    {"CloseAc", &TMainForm::CloseAcClick}, {"MinimizeAc", &TMainForm::MinimizeAcClick},
    {"FindAc", &TMainForm::FindAcClick},   {"RenameAc", &TMainForm::RenameAcClick},
    {"AboutAc", &TMainForm::AboutAcClick}, {"UPin", &TMainForm::UPinClick},
    {"LOin", &TMainForm::LOinClick},
};

// The image buttons as assistive technology sees them. Rename, pressed with
// no folder in the box, does nothing, as its image does not light then.
inline constexpr AccessibleImage kMainImages[] = {
    {"CloseIn", "CloseAc", AccessibleRole::Button, ""},
    {"MinimizeIn", "MinimizeAc", AccessibleRole::Button, ""},
    {"RenameIn", "RenameAc", AccessibleRole::Button, ""},
    {"AboutIn", "AboutAc", AccessibleRole::Button, ""},
    {"FindIn", "FindAc", AccessibleRole::Button, ""},
    {"UPin", "UPac", AccessibleRole::Choice, "Upper case"},
    {"LOin", "LOac", AccessibleRole::Choice, "Lower case"},
};
inline constexpr AccessibleWindow kMainWindows[] = {
    {"FolderEdit", "Folder"},
    {"ListView", "Renamed files"},
};

} // namespace velmora::forms
