// The main window on Win32: the same skin, controls and behaviour as the Qt
// one, laid out from the same stored layout.
#pragma once

#include "forms/Unit1.h"
#include "ui/win32/accessible.h"
#include "ui/win32/form.h"
#include "ui/win32/skin_scroll_bar.h"
#include "ui/win32/taskbar_progress.h"

#include <commctrl.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace velmora::win32 {

class TAboutForm;

class TMainForm : public Form, private forms::MainView {
public:
    // Asks the user for a folder; returns its path, or an empty text when
    // the user cancels.
    using FolderPicker = std::function<std::string(HWND owner, const std::string& caption)>;

    TMainForm();
    ~TMainForm() override;

    // Controls by their index in the layout (Unit1::FindAc).
    using Form::isShown;
    using Form::setShown;

    void setAboutForm(TAboutForm* aboutForm) { AboutForm = aboutForm; }
    void setFolderPicker(FolderPicker picker) { pickFolder_ = std::move(picker); }

    // A folder from the command line or a drop: in the box and counted.
    void openFolder(const std::string& folder) { logic_.OpenFolder(folder); }

    std::int32_t foundCount() const { return logic_.foundCount(); }
    // Whether a pass, an undo or a Find's count runs aside.
    bool commandRunning() const { return logic_.commandRunning(); }
    bool lowerMode() const { return logic_.lowerMode(); }
    HWND folderEdit() const { return FolderEdit; }
    HWND listView() const { return ListView; }
    HWND listScrollBar() const { return ListScrollBar->handle(); }
    HWND note() const { return Note; }

private:
    void mouseMoved(int control) override;
    void clicked(int control) override;
    void activated(HWND from) override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    bool isShown(forms::MainControl control) const override;
    void setShown(forms::MainControl control, bool shown) override;
    std::string folderText() const override;
    void setFolderText(const std::string& text) override;
    void forgetTyping() override;
    void clearRows() override;
    void appendRows(velmora::forms::ListRows&& rows) override;
    std::string pickFolder(const std::string& caption) override;
    LRESULT drawRow(NMLVCUSTOMDRAW& draw);
    void fitLastColumn();
    // A row's text in a column: its number from 1, or its name.
    std::string rowText(std::size_t row, int column) const;
    void answerRowText(LVITEMW& item) const;
    void showNote(const std::string& text) override;
    void drawNote(const DRAWITEMSTRUCT& draw) const;
    // One folder dragged from Explorer, dropped anywhere on the window.
    void dropped(HDROP drop);
    void setBusy(bool busy) override;
    void closeWindow() override;
    void hideWindows() override;
    void minimizeApplication() override;
    void showAbout() override;
    void runAside(std::function<void()> work, std::function<void()> done) override;
    void post(std::function<void()> task) override;
    void showProgress(std::size_t done, std::size_t total) override;
    void runPosted();
    // Hover selection without the focus that the list takes under Wine.
    void selectRowUnderPointer();
    // The buttons, box and list as assistive technology sees them.
    AccessibleItems accessibleItems();
    // Ctrl+Z in the box or the list, seen before the control takes it.
    static LRESULT CALLBACK takeUndoKey(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR, DWORD_PTR form);

    HWND FolderEdit = nullptr;
    HWND ListView = nullptr;
    std::unique_ptr<SkinScrollBar> ListScrollBar;
    // The note a failed command leaves over the list's foot; its text is
    // its window text, which screen readers read.
    HWND Note = nullptr;
    // What the list shows: it asks for each row's texts as it draws them.
    forms::ListRows rows_;
    TAboutForm* AboutForm = nullptr;
    FolderPicker pickFolder_;
    // The pass's thread, and the tasks it left for the window's thread.
    std::thread worker_;
    std::mutex postedLock_;
    std::deque<std::function<void()>> posted_;
    TaskbarProgress taskbar_{handle()};
    AccessibleItems accessible_;
    forms::TMainForm logic_{*this};
};

// The system's folder dialog with this caption, owned by `owner`, accepting
// only file-system folders; the path, or an empty text on cancel.
std::string browseForFolder(HWND owner, const std::string& caption);

} // namespace velmora::win32
