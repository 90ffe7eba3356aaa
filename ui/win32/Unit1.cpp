#include "ui/win32/Unit1.h"

#include "engine/platform/wtf8.h"
#include "engine/visible_name.h"
#include "ui/win32/Unit2.h"
#include "ui/win32/accessible.h"
#include "ui/win32/application.h"
#include "ui/win32/controls.h"
#include "ui/win32/ui_layout_Unit1.h"

#include <commctrl.h>
#include <oleacc.h>
#include <shlobj.h>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

namespace velmora::win32 {

using engine::platform::narrow;
using engine::platform::widen;
using forms::MainControl;

namespace {

// Posted to the main window: tasks wait in its queue.
constexpr UINT kRunPosted = WM_APP + 1;

// Ctrl+Z, and not with Shift or Alt (nor AltGr, which is Ctrl+Alt).
bool isCtrlZ(WPARAM key) {
    return key == 'Z' && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_SHIFT) >= 0 &&
           GetKeyState(VK_MENU) >= 0;
}

// Where pointer moves and clicks go, and which control each of the logic's
// controls is, by layout index: all resolved while compiling.
constexpr auto kMoves = handlersByIndex(kUnit1Layout, forms::kMainMoves);
constexpr auto kClicks = handlersByIndex(kUnit1Layout, forms::kMainClicks);
constexpr auto kIndexOf = indicesOf(kUnit1Layout, forms::kMainControls);

int indexOf(MainControl control) {
    return kIndexOf[static_cast<std::size_t>(control)];
}

// The row a navigation key selects from the selected one, or -1 for a key
// that moves nothing.
int rowForKey(HWND list, WPARAM key) {
    const auto count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    if (count == 0)
        return -1;
    const auto selected = static_cast<int>(
        SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    const int page =
        std::max(1, static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0)) - 1);
    int row;
    switch (key) {
    case VK_UP:
        row = selected - 1;
        break;
    case VK_DOWN:
        row = selected + 1;
        break;
    case VK_PRIOR:
        row = selected - page;
        break;
    case VK_NEXT:
        row = selected + page;
        break;
    case VK_HOME:
        row = 0;
        break;
    case VK_END:
        row = count - 1;
        break;
    default:
        return -1;
    }
    return std::clamp(row, 0, count - 1);
}

// The arrow, page, Home and End keys select rows from the selected one.
LRESULT CALLBACK moveSelectionByKeys(HWND list, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR, DWORD_PTR) {
    if (message == WM_KEYDOWN) {
        const int row = rowForKey(list, wParam);
        if (row >= 0) {
            LVITEMW selected{};
            selected.stateMask = LVIS_SELECTED;
            selected.state = LVIS_SELECTED;
            SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&selected));
            SendMessageW(list, LVM_ENSUREVISIBLE, row, FALSE);
            return 0;
        }
    } else if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(list, &moveSelectionByKeys, 0);
    }
    return DefSubclassProc(list, message, wParam, lParam);
}

int CALLBACK titleFolderDialog(HWND dialog, UINT message, LPARAM, LPARAM title) {
    if (message == BFFM_INITIALIZED)
        SetWindowTextW(dialog, reinterpret_cast<const wchar_t*>(title));
    return 0;
}

} // namespace

std::string browseForFolder(HWND owner, const std::string& caption) {
    const std::wstring title = widen(caption);
    BROWSEINFOW browse{};
    browse.hwndOwner = owner;
    browse.lpszTitle = title.c_str();
    browse.ulFlags = BIF_RETURNONLYFSDIRS;
    // The dialog's own title is the caption too, not the system's default.
    browse.lpfn = &titleFolderDialog;
    browse.lParam = reinterpret_cast<LPARAM>(title.c_str());
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&browse);
    if (chosen == nullptr)
        return {};
    // Room for the longest path the system has, not only MAX_PATH.
    std::wstring path(32768, L'\0');
    const bool ok = SHGetPathFromIDListEx(chosen, path.data(), static_cast<DWORD>(path.size()),
                                          GPFIDL_DEFAULT) != FALSE;
    CoTaskMemFree(chosen);
    if (!ok)
        return {};
    path.resize(path.find(L'\0'));
    return narrow(path);
}

TMainForm::TMainForm()
    : Form(kUnit1Layout, nullptr, Application::kTitle), pickFolder_(browseForFolder) {
    FolderEdit =
        createChild(Unit1::FolderEdit, L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE);
    fixControl(FolderEdit, kSunkenEdge | kTextUnselectedOnTab);

    // Owner data: the list asks for a row's texts when it shows them, and
    // holds no copy of the names.
    ListView =
        createChild(Unit1::ListView, WC_LISTVIEWW,
                    LVS_REPORT | LVS_OWNERDATA | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | WS_TABSTOP,
                    WS_EX_CLIENTEDGE);
    fixControl(ListView, kSunkenEdge);
    ListScrollBar = std::make_unique<SkinScrollBar>(ListView);
    // Hover selection without underlining, and rows selected across their
    // full width.
    SendMessageW(ListView, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT,
                 LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT);
    SendMessageW(ListView, LVM_SETHOVERTIME, 0, 1);
    // The lit row alone shows where the list stands: no focus frame.
    SendMessageW(ListView, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
    SendMessageW(ListView, LVM_SETCALLBACKMASK, LVIS_FOCUSED, 0);
    // The list keeps no focused row now, which its own keys move from.
    SetWindowSubclass(ListView, &moveSelectionByKeys, 0, 0);
    for (const HWND control : {FolderEdit, ListView}) {
        if (!SetWindowSubclass(control, &takeUndoKey, 0, reinterpret_cast<DWORD_PTR>(this)))
            throw std::runtime_error("Cannot subclass a control");
    }
    SendMessageW(ListView, LVM_SETBKCOLOR, 0, toColorRef(skin::kBlack));
    SendMessageW(ListView, LVM_SETTEXTBKCOLOR, 0, toColorRef(skin::kBlack));
    SendMessageW(ListView, LVM_SETTEXTCOLOR, 0, toColorRef(skin::kMidGrey));
    const struct {
        const wchar_t* title;
        int width;
    } columns[] = {{L"#", skin::kNumberColumnWidth}, {L"Filename", skin::kNameColumnWidth}};
    for (int i = 0; i < 2; ++i) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.pszText = const_cast<wchar_t*>(columns[i].title);
        column.cx = scaled(columns[i].width);
        column.iSubItem = i;
        SendMessageW(ListView, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
    Note = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_CLIPSIBLINGS | SS_OWNERDRAW, 0, 0, 0, 0,
                           handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
    if (Note == nullptr)
        throw std::runtime_error("Cannot create the note");
    SendMessageW(Note, WM_SETFONT, SendMessageW(ListView, WM_GETFONT, 0, 0), FALSE);
    bindKeys<forms::TMainForm>(logic_, forms::kMainKeys, forms::kMainClicks);
    DragAcceptFiles(handle(), TRUE);
    // A folder dropped on the box opens it too, as anywhere on the window.
    DragAcceptFiles(FolderEdit, FALSE);
}

void TMainForm::dropped(HDROP drop) {
    std::wstring path;
    if (DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) == 1) {
        path.resize(DragQueryFileW(drop, 0, nullptr, 0) + 1);
        path.resize(DragQueryFileW(drop, 0, path.data(), static_cast<UINT>(path.size())));
    }
    DragFinish(drop);
    const DWORD attributes =
        path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        openFolder(narrow(path));
}

namespace {

// The text inside a note's padding, wrapped as the note draws it.
constexpr UINT kNoteTextFormat = DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX;

} // namespace

void TMainForm::showNote(const std::string& text) {
    if (text.empty()) {
        ShowWindow(Note, SW_HIDE);
        SetWindowTextW(Note, L"");
        return;
    }
    const std::wstring wide = widen(text);
    SetWindowTextW(Note, wide.c_str());
    // The list's area inside its sunken edge, which stays as it was.
    RECT outer;
    RECT inner;
    GetWindowRect(ListView, &outer);
    MapWindowPoints(nullptr, handle(), reinterpret_cast<POINT*>(&outer), 2);
    GetClientRect(ListView, &inner);
    MapWindowPoints(ListView, handle(), reinterpret_cast<POINT*>(&inner), 2);
    const int edge = inner.left - outer.left;
    const RECT area{outer.left + edge, outer.top + edge, outer.right - edge, outer.bottom - edge};
    const int padding = scaled(skin::kNotePadding);
    RECT needed{0, 0, area.right - area.left - 2 * padding, 0};
    const HDC dc = GetDC(Note);
    const HGDIOBJ font =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(Note, WM_GETFONT, 0, 0)));
    DrawTextW(dc, wide.c_str(), -1, &needed, kNoteTextFormat | DT_CALCRECT);
    SelectObject(dc, font);
    ReleaseDC(Note, dc);
    const int height = std::min<int>(area.bottom - area.top, needed.bottom + 2 * padding);
    SetWindowPos(Note, HWND_TOP, area.left, area.bottom - height, area.right - area.left, height,
                 SWP_SHOWWINDOW);
    InvalidateRect(Note, nullptr, TRUE);
}

void TMainForm::drawNote(const DRAWITEMSTRUCT& draw) const {
    const HBRUSH background = CreateSolidBrush(toColorRef(skin::kNoteBackground));
    FillRect(draw.hDC, &draw.rcItem, background);
    DeleteObject(background);
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(Note)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(Note, text.data(), static_cast<int>(text.size()))));
    const int padding = scaled(skin::kNotePadding);
    RECT inside = draw.rcItem;
    InflateRect(&inside, -padding, -padding);
    const HGDIOBJ font =
        SelectObject(draw.hDC, reinterpret_cast<HFONT>(SendMessageW(Note, WM_GETFONT, 0, 0)));
    SetTextColor(draw.hDC, toColorRef(skin::kNoteText));
    SetBkMode(draw.hDC, TRANSPARENT);
    DrawTextW(draw.hDC, text.c_str(), static_cast<int>(text.size()), &inside, kNoteTextFormat);
    SelectObject(draw.hDC, font);
}

void TMainForm::mouseMoved(int control) {
    callHandler(kMoves, control, logic_);
}

void TMainForm::clicked(int control) {
    callHandler(kClicks, control, logic_);
}

void TMainForm::activated(HWND from) {
    // From no window of this program, or from the About window; not back
    // from the folder dialog.
    if (from == nullptr || (AboutForm != nullptr && from == AboutForm->handle()))
        logic_.FormActivate();
}

bool TMainForm::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->hwndFrom != ListView)
            return false;
        switch (header->code) {
        case LVN_GETDISPINFOW:
            answerRowText(reinterpret_cast<NMLVDISPINFOW*>(lParam)->item);
            result = 0;
            return true;
        case NM_CUSTOMDRAW:
            result = drawRow(*reinterpret_cast<NMLVCUSTOMDRAW*>(lParam));
            return true;
        case NM_HOVER:
            selectRowUnderPointer();
            result = 1; // the list's own hover selection would take the focus
            return true;
        case LVN_ODFINDITEMA:
        case LVN_ODFINDITEMW:
            // No search by typing: the list keeps no texts to search in.
            result = -1;
            return true;
        default:
            return false;
        }
    }
    if (message == WM_DROPFILES) {
        dropped(reinterpret_cast<HDROP>(wParam));
        result = 0;
        return true;
    }
    if (message == WM_DRAWITEM) {
        const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (draw->hwndItem != Note)
            return false;
        drawNote(*draw);
        result = TRUE;
        return true;
    }
    if (message == WM_GETOBJECT) {
        if (!accessible_)
            accessible_ = accessibleItems();
        result = answerGetObject(handle(), wParam, lParam, accessible_);
        return result != 0;
    }
    if (message == kRunPosted) {
        runPosted();
        result = 0;
        return true;
    }
    // While a pass runs, the window stays until the pass has stopped.
    if (message == WM_CLOSE && !logic_.FormCloseQuery()) {
        result = 0;
        return true;
    }
    if (message == WM_DESTROY) {
        // Closing the main window ends the program.
        Application::terminate(0);
        result = 0;
        return true;
    }
    return false;
}

bool TMainForm::isShown(MainControl control) const {
    return Form::isShown(indexOf(control));
}

void TMainForm::setShown(MainControl control, bool shown) {
    Form::setShown(indexOf(control), shown);
    if (control == MainControl::ListView)
        ListScrollBar->follow();
}

std::string TMainForm::folderText() const {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(FolderEdit)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(FolderEdit, text.data(), static_cast<int>(text.size()))));
    return narrow(text);
}

void TMainForm::setFolderText(const std::string& text) {
    SetWindowTextW(FolderEdit, widen(text).c_str());
}

void TMainForm::forgetTyping() {
    SendMessageW(FolderEdit, EM_EMPTYUNDOBUFFER, 0, 0);
}

LRESULT CALLBACK TMainForm::takeUndoKey(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR, DWORD_PTR data) {
    auto& form = *reinterpret_cast<TMainForm*>(data);
    if (message == WM_KEYDOWN && isCtrlZ(wParam)) {
        // The box keeps Ctrl+Z for itself even with nothing to undo; it has
        // it only while it has typing of its own to take back.
        const bool boxUndoes =
            control == form.FolderEdit && SendMessageW(control, EM_CANUNDO, 0, 0) != 0;
        // No exception may cross the system's frames.
        try {
            if (!boxUndoes && form.logic_.UndoKey())
                return 0;
        } catch (const std::exception& error) {
            Application::reportException(error.what());
            return 0;
        } catch (...) {
            Application::reportException("Unknown error");
            return 0;
        }
    } else if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(control, &takeUndoKey, 0);
    }
    return DefSubclassProc(control, message, wParam, lParam);
}

void TMainForm::clearRows() {
    SendMessageW(ListView, LVM_DELETEALLITEMS, 0, 0);
    rows_.clear();
    fitLastColumn();
    ListScrollBar->follow();
}

void TMainForm::fitLastColumn() {
    // The names' column keeps its width; only beside the scroll bar, where
    // the list is two pixels narrower than the two columns here, it gives
    // them up rather than bring a horizontal scroll bar. A lit row spans
    // both columns.
    RECT text;
    GetClientRect(ListView, &text);
    const int width = std::min(scaled(skin::kNameColumnWidth),
                               static_cast<int>(text.right) - scaled(skin::kNumberColumnWidth));
    SendMessageW(ListView, LVM_SETCOLUMNWIDTH, 1, std::max(width, 0));
}

LRESULT TMainForm::drawRow(NMLVCUSTOMDRAW& draw) {
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) {
        // Whatever moved the rows (keys, wheel, hover, new rows), the list
        // draws them again: the scroll bar follows from here.
        ListScrollBar->follow();
        return CDRF_NOTIFYITEMDRAW;
    }
    const auto row = static_cast<int>(draw.nmcd.dwItemSpec);
    if (draw.nmcd.dwDrawStage != CDDS_ITEMPREPAINT)
        return CDRF_DODEFAULT;
    // The selected row lit in the skin's colours, and only while the list
    // has the focus; no focus frame.
    const bool lit =
        GetFocus() == ListView && SendMessageW(ListView, LVM_GETITEMSTATE, row, LVIS_SELECTED) != 0;
    draw.nmcd.uItemState &= ~static_cast<UINT>(CDIS_SELECTED | CDIS_FOCUS);
    draw.clrText = lit ? toColorRef(skin::kYellowGreen) : toColorRef(skin::kMidGrey);
    draw.clrTextBk = lit ? toColorRef(skin::kDarkGrey) : toColorRef(skin::kBlack);
    return CDRF_NEWFONT;
}

std::string TMainForm::rowText(std::size_t row, int column) const {
    if (row >= rows_.size())
        return {};
    // A control byte would show as a gap or end the line: it shows escaped,
    // as the console program writes it.
    return column == 0 ? std::to_string(row + 1) : engine::withVisibleControls(rows_.name(row));
}

void TMainForm::answerRowText(LVITEMW& item) const {
    if ((item.mask & LVIF_TEXT) == 0 || item.pszText == nullptr || item.cchTextMax <= 0)
        return;
    const std::string text = rowText(static_cast<std::size_t>(item.iItem), item.iSubItem);
    // The names are WTF-8, as the pass reported them; the row shows them
    // whole or cut at the list's buffer.
    const std::wstring wide = widen(text);
    lstrcpynW(item.pszText, wide.c_str(), item.cchTextMax);
}

void TMainForm::appendRows(velmora::forms::ListRows&& rows) {
    if (rows.empty())
        return;
    // An empty list takes the rows' memory; a longer one copies their bytes.
    const bool wasEmpty = rows_.empty();
    if (wasEmpty)
        rows_ = std::move(rows);
    else
        rows_.append(rows);
    const auto count = static_cast<int>(rows_.size());
    SendMessageW(ListView, LVM_SETITEMCOUNT, count, LVSICF_NOSCROLL);
    fitLastColumn();
    LVITEMW selected{};
    selected.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    selected.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(ListView, LVM_SETITEMSTATE, count - 1, reinterpret_cast<LPARAM>(&selected));
    // Selecting the last row must not scroll a new list away from its first.
    if (wasEmpty)
        SendMessageW(ListView, LVM_ENSUREVISIBLE, 0, FALSE);
    InvalidateRect(ListView, nullptr, TRUE);
    ListScrollBar->follow();
}

std::string TMainForm::pickFolder(const std::string& caption) {
    // The dialog disables its owner; the About window takes no input either.
    const HWND about = AboutForm != nullptr ? AboutForm->handle() : nullptr;
    const bool aboutWasEnabled = about != nullptr && EnableWindow(about, FALSE) == FALSE;
    // No hint, pending or shown, over the dialog.
    SendMessageW(hints(), TTM_ACTIVATE, FALSE, 0);
    struct HintsBack {
        HWND hints;
        ~HintsBack() { SendMessageW(hints, TTM_ACTIVATE, TRUE, 0); }
    } hintsBack{hints()};
    std::string folder;
    try {
        folder = pickFolder_(handle(), caption);
    } catch (...) {
        if (aboutWasEnabled)
            EnableWindow(about, TRUE);
        throw;
    }
    if (aboutWasEnabled)
        EnableWindow(about, TRUE);
    return folder;
}

void TMainForm::setBusy(bool busy) {
    Form::setBusy(busy);
}

void TMainForm::hideWindows() {
    if (AboutForm != nullptr)
        AboutForm->hide();
    ShowWindow(handle(), SW_HIDE);
}

void TMainForm::closeWindow() {
    PostMessageW(handle(), WM_CLOSE, 0, 0);
}

void TMainForm::minimizeApplication() {
    ShowWindow(handle(), SW_MINIMIZE);
}

void TMainForm::showAbout() {
    if (AboutForm == nullptr || AboutForm->isShown())
        return;
    AboutForm->show();
    SetFocus(AboutForm->memo());
}

} // namespace velmora::win32

namespace velmora::win32 {

TMainForm::~TMainForm() {
    // The pass reports to this window: it must end first.
    if (worker_.joinable()) {
        logic_.stopPass();
        worker_.join();
    }
}

void TMainForm::runAside(std::function<void()> work, std::function<void()> done) {
    worker_ = std::thread([this, work = std::move(work), done = std::move(done)]() mutable {
        work();
        // Behind every task the work posted, so done comes last.
        post([this, done = std::move(done)] {
            worker_.join();
            done();
        });
    });
}

void TMainForm::post(std::function<void()> task) {
    {
        const std::lock_guard<std::mutex> lock(postedLock_);
        posted_.push_back(std::move(task));
    }
    PostMessageW(handle(), kRunPosted, 0, 0);
}

void TMainForm::runPosted() {
    std::function<void()> task;
    {
        const std::lock_guard<std::mutex> lock(postedLock_);
        if (posted_.empty())
            return;
        task = std::move(posted_.front());
        posted_.pop_front();
    }
    task();
}

void TMainForm::showProgress(std::size_t done, std::size_t total) {
    taskbar_.show(done, total);
}

void TMainForm::selectRowUnderPointer() {
    LVHITTESTINFO hit{};
    GetCursorPos(&hit.pt);
    ScreenToClient(ListView, &hit.pt);
    const auto row =
        static_cast<int>(SendMessageW(ListView, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (row < 0)
        return;
    LVITEMW selected{};
    selected.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    selected.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(ListView, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&selected));
}

} // namespace velmora::win32

namespace velmora::win32 {

AccessibleItems TMainForm::accessibleItems() {
    const auto windowArea = [](HWND window) {
        return [window] {
            RECT area;
            GetWindowRect(window, &area);
            return area;
        };
    };
    const auto nameOf = [](std::string_view control) {
        return widen(forms::accessibleNameOf(forms::kMainWindows, control));
    };
    std::vector<AccessibleItem> items;
    // Pressed later, from the window's own queue: the caller waits for the
    // answer, and a command may open a modal dialog.
    exposeImages<forms::TMainForm>(
        items, forms::kMainImages, forms::kMainClicks, forms::kMainKeys,
        [this](void (forms::TMainForm::*handler)()) -> std::function<void()> {
            return [this, handler] { post([this, handler] { (logic_.*handler)(); }); };
        });
    items.push_back(
        {nameOf("FolderEdit"), ROLE_SYSTEM_TEXT, windowArea(FolderEdit), {}, {}, {}, FolderEdit});
    items.push_back({nameOf("ListView"),
                     ROLE_SYSTEM_LIST,
                     windowArea(ListView),
                     [list = ListView] { return IsWindowVisible(list) != FALSE; },
                     {},
                     {},
                     ListView});
    // Named by its text, which changes with each command.
    items.push_back({L"",
                     ROLE_SYSTEM_STATICTEXT,
                     windowArea(Note),
                     [note = Note] { return IsWindowVisible(note) != FALSE; },
                     {},
                     {},
                     Note,
                     {},
                     true});
    return std::make_shared<const std::vector<AccessibleItem>>(std::move(items));
}

} // namespace velmora::win32
