#include "ui/win32/Unit1.h"

#include "ui/win32/Unit2.h"
#include "ui/win32/application.h"
#include "ui/win32/controls.h"
#include "ui/win32/ui_layout_Unit1.h"

#include <commctrl.h>
#include <shlobj.h>

#include <string>

namespace velmora::win32 {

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
        SetWindowTextA(dialog, reinterpret_cast<const char*>(title));
    return 0;
}

} // namespace

std::string browseForFolder(HWND owner, const std::string& caption) {
    BROWSEINFOA browse{};
    browse.hwndOwner = owner;
    browse.lpszTitle = caption.c_str();
    browse.ulFlags = BIF_RETURNONLYFSDIRS;
    // The dialog's own title is the caption too, not the system's default.
    browse.lpfn = &titleFolderDialog;
    browse.lParam = reinterpret_cast<LPARAM>(caption.c_str());
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderA(&browse);
    if (chosen == nullptr)
        return {};
    char path[MAX_PATH] = {};
    const bool ok = SHGetPathFromIDListA(chosen, path) != FALSE;
    CoTaskMemFree(chosen);
    return ok ? std::string(path) : std::string();
}

TMainForm::TMainForm()
    : Form(kUnit1Layout, nullptr, Application::kTitle), pickFolder_(browseForFolder) {
    FolderEdit = createChild("FolderEdit", "EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE);
    keepSunkenEdge(FolderEdit);
    keepTextUnselectedOnTab(FolderEdit);

    // Owner data: the list asks for a row's texts when it shows them, and
    // holds no copy of the names.
    ListView =
        createChild("ListView", WC_LISTVIEWA,
                    LVS_REPORT | LVS_OWNERDATA | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | WS_TABSTOP,
                    WS_EX_CLIENTEDGE);
    keepSunkenEdge(ListView);
    ListScrollBar = std::make_unique<SkinScrollBar>(ListView);
    // Hover selection without underlining, and rows selected across their
    // full width.
    SendMessageA(ListView, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT,
                 LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT);
    SendMessageA(ListView, LVM_SETHOVERTIME, 0, 1);
    // The lit row alone shows where the list stands: no focus frame.
    SendMessageA(ListView, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
    SendMessageA(ListView, LVM_SETCALLBACKMASK, LVIS_FOCUSED, 0);
    SendMessageA(ListView, LVM_SETBKCOLOR, 0, RGB(0, 0, 0));
    SendMessageA(ListView, LVM_SETTEXTBKCOLOR, 0, RGB(0, 0, 0));
    SendMessageA(ListView, LVM_SETTEXTCOLOR, 0, skin::kMidGrey);
    const struct {
        const char* title;
        int width;
    } columns[] = {{"#", 30}, {"Filename", 139}};
    for (int i = 0; i < 2; ++i) {
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.pszText = const_cast<char*>(columns[i].title);
        column.cx = scaled(columns[i].width);
        column.iSubItem = i;
        SendMessageA(ListView, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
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
        case LVN_GETDISPINFOA:
            answerRowText(reinterpret_cast<NMLVDISPINFOA*>(lParam)->item);
            result = 0;
            return true;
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
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(FolderEdit)) + 1, '\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextA(FolderEdit, text.data(), static_cast<int>(text.size()))));
    return text;
}

void TMainForm::setFolderText(const std::string& text) {
    SetWindowTextA(FolderEdit, text.c_str());
}

void TMainForm::clearRows() {
    SendMessageA(ListView, LVM_DELETEALLITEMS, 0, 0);
    rows_.clear();
    fitLastColumn();
    ListScrollBar->follow();
}

void TMainForm::fitLastColumn() {
    // The names' column reaches the list's right edge, beside the scroll bar
    // once there is one: a lit row spans the whole width, and the list never
    // needs a horizontal scroll bar for a single pixel.
    SendMessageA(ListView, LVM_SETCOLUMNWIDTH, 1, LVSCW_AUTOSIZE_USEHEADER);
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
        GetFocus() == ListView && SendMessageA(ListView, LVM_GETITEMSTATE, row, LVIS_SELECTED) != 0;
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

void TMainForm::answerRowText(LVITEMA& item) const {
    if ((item.mask & LVIF_TEXT) == 0 || item.pszText == nullptr || item.cchTextMax <= 0)
        return;
    const std::string text = rowText(static_cast<std::size_t>(item.iItem), item.iSubItem);
    lstrcpynA(item.pszText, text.c_str(), item.cchTextMax);
}

void TMainForm::answerRowText(LVITEMW& item) const {
    if ((item.mask & LVIF_TEXT) == 0 || item.pszText == nullptr || item.cchTextMax <= 0)
        return;
    const std::string text = rowText(static_cast<std::size_t>(item.iItem), item.iSubItem);
    // The names are bytes in the ANSI code page, as the pass reported them.
    const int written = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                            item.pszText, item.cchTextMax - 1);
    item.pszText[written] = L'\0';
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
    SendMessageA(ListView, LVM_SETITEMCOUNT, count, LVSICF_NOSCROLL);
    fitLastColumn();
    LVITEMA selected{};
    selected.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    selected.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(ListView, LVM_SETITEMSTATE, count - 1, reinterpret_cast<LPARAM>(&selected));
    // Selecting the last row must not scroll a new list away from its first.
    if (wasEmpty)
        SendMessageA(ListView, LVM_ENSUREVISIBLE, 0, FALSE);
    InvalidateRect(ListView, nullptr, TRUE);
    ListScrollBar->follow();
}

std::string TMainForm::pickFolder(const std::string& caption) {
    // The dialog disables its owner; the About window takes no input either.
    const HWND about = AboutForm != nullptr ? AboutForm->handle() : nullptr;
    const bool aboutWasEnabled = about != nullptr && EnableWindow(about, FALSE) == FALSE;
    // No hint, pending or shown, over the dialog.
    SendMessageA(hints(), TTM_ACTIVATE, FALSE, 0);
    struct HintsBack {
        HWND hints;
        ~HintsBack() { SendMessageA(hints, TTM_ACTIVATE, TRUE, 0); }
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
    PostMessageA(handle(), WM_CLOSE, 0, 0);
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
