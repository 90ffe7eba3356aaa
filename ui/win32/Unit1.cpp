#include "ui/win32/Unit1.h"

#include "engine/platform/wtf8.h"
#include "ui/win32/Unit2.h"
#include "ui/win32/application.h"
#include "ui/win32/controls.h"
#include "ui/win32/ui_layout_Unit1.h"

#include <commctrl.h>
#include <shlobj.h>

#include <string>

namespace velmora::win32 {

using engine::platform::narrow;
using engine::platform::widen;
using forms::MainControl;

namespace {

const char* nameOf(MainControl control) {
    switch (control) {
    case MainControl::CloseAc:
        return "CloseAc";
    case MainControl::MinimizeAc:
        return "MinimizeAc";
    case MainControl::RenameAc:
        return "RenameAc";
    case MainControl::AboutAc:
        return "AboutAc";
    case MainControl::FindAc:
        return "FindAc";
    case MainControl::UPac:
        return "UPac";
    case MainControl::LOac:
        return "LOac";
    case MainControl::ListView:
        return "ListView";
    }
    return "";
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
    FolderEdit = createChild("FolderEdit", L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE);
    keepSunkenEdge(FolderEdit);
    keepTextUnselectedOnTab(FolderEdit);

    // Owner data: the list asks for a row's texts when it shows them, and
    // holds no copy of the names.
    ListView =
        createChild("ListView", WC_LISTVIEWW,
                    LVS_REPORT | LVS_OWNERDATA | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | WS_TABSTOP,
                    WS_EX_CLIENTEDGE);
    keepSunkenEdge(ListView);
    ListScrollBar = std::make_unique<SkinScrollBar>(ListView);
    // Hover selection without underlining, and rows selected across their
    // full width.
    SendMessageW(ListView, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT,
                 LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT);
    SendMessageW(ListView, LVM_SETHOVERTIME, 0, 1);
    // The lit row alone shows where the list stands: no focus frame.
    SendMessageW(ListView, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
    SendMessageW(ListView, LVM_SETCALLBACKMASK, LVIS_FOCUSED, 0);
    SendMessageW(ListView, LVM_SETBKCOLOR, 0, RGB(0, 0, 0));
    SendMessageW(ListView, LVM_SETTEXTBKCOLOR, 0, RGB(0, 0, 0));
    SendMessageW(ListView, LVM_SETTEXTCOLOR, 0, skin::kMidGrey);
    const struct {
        const wchar_t* title;
        int width;
    } columns[] = {{L"#", 30}, {L"Filename", 139}};
    for (int i = 0; i < 2; ++i) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.pszText = const_cast<wchar_t*>(columns[i].title);
        column.cx = scaled(columns[i].width);
        column.iSubItem = i;
        SendMessageW(ListView, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
}

namespace {

using Handler = void (forms::TMainForm::*)();
struct Route {
    std::string_view control;
    Handler handler;
};

// Which handler each control's pointer moves and clicks reach.
constexpr Route kMoves[] = {
    {"MainImage", &forms::TMainForm::MainImageMouseMove},
    {"CloseIn", &forms::TMainForm::CloseInMouseMove},
    {"MinimizeIn", &forms::TMainForm::MinimizeInMouseMove},
    {"FindIn", &forms::TMainForm::FindInMouseMove},
    {"RenameIn", &forms::TMainForm::RenameInMouseMove},
    {"AboutIn", &forms::TMainForm::AboutInMouseMove},
};
constexpr Route kClicks[] = {
    {"CloseAc", &forms::TMainForm::CloseAcClick},
    {"MinimizeAc", &forms::TMainForm::MinimizeAcClick},
    {"FindAc", &forms::TMainForm::FindAcClick},
    {"RenameAc", &forms::TMainForm::RenameAcClick},
    {"AboutAc", &forms::TMainForm::AboutAcClick},
    {"UPin", &forms::TMainForm::UPinClick},
    {"LOin", &forms::TMainForm::LOinClick},
};

template <std::size_t N>
void route(const Route (&routes)[N], std::string_view control, forms::TMainForm& logic) {
    for (const Route& r : routes) {
        if (r.control == control) {
            (logic.*r.handler)();
            return;
        }
    }
}

} // namespace

void TMainForm::mouseMoved(std::string_view control) {
    route(kMoves, control, logic_);
}

void TMainForm::clicked(std::string_view control) {
    route(kClicks, control, logic_);
}

void TMainForm::activated(HWND from) {
    // From no window of this program, or from the About window; not back
    // from the folder dialog.
    if (from == nullptr || (AboutForm != nullptr && from == AboutForm->handle()))
        logic_.FormActivate();
}

bool TMainForm::handleMessage(UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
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
        case LVN_ODFINDITEMA:
        case LVN_ODFINDITEMW:
            // No search by typing: the list keeps no texts to search in.
            result = -1;
            return true;
        default:
            return false;
        }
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
    return Form::isShown(nameOf(control));
}

void TMainForm::setShown(MainControl control, bool shown) {
    Form::setShown(nameOf(control), shown);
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

void TMainForm::clearRows() {
    SendMessageW(ListView, LVM_DELETEALLITEMS, 0, 0);
    rows_.clear();
    fitLastColumn();
    ListScrollBar->follow();
}

void TMainForm::fitLastColumn() {
    // The names' column reaches the list's right edge, beside the scroll bar
    // once there is one: a lit row spans the whole width, and the list never
    // needs a horizontal scroll bar for a single pixel.
    SendMessageW(ListView, LVM_SETCOLUMNWIDTH, 1, LVSCW_AUTOSIZE_USEHEADER);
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
    draw.clrText = lit ? skin::kYellowGreen : skin::kMidGrey;
    draw.clrTextBk = lit ? skin::kDarkGrey : skin::kBlack;
    return CDRF_NEWFONT;
}

std::string TMainForm::rowText(std::size_t row, int column) const {
    if (row >= rows_.size())
        return {};
    return column == 0 ? std::to_string(row + 1) : std::string(rows_.name(row));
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
