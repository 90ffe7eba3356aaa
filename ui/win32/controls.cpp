#include "ui/win32/controls.h"

#include "ui/win32/buffered_paint.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace velmora::win32 {

namespace {

// The fixes a control has are the reference data of its one subclass.
constexpr UINT_PTR kSubclassId = 1;

void drawLine(HDC canvas, COLORREF colour, int fromX, int fromY, int toX, int toY) {
    const HPEN pen = CreatePen(PS_SOLID, 1, colour);
    const HGDIOBJ old = SelectObject(canvas, pen);
    MoveToEx(canvas, fromX, fromY, nullptr);
    LineTo(canvas, toX, toY);
    SelectObject(canvas, old);
    DeleteObject(pen);
}

// A classic two-pixel sunken edge in the skin's greys: dark grey above and
// left with mid grey below and right outside, black and dark grey inside.
void drawSkinEdge(HDC canvas, RECT edge) {
    for (const auto& [upperLeft, lowerRight] :
         {std::pair{toColorRef(skin::kDarkGrey), toColorRef(skin::kMidGrey)},
          std::pair{toColorRef(skin::kBlack), toColorRef(skin::kDarkGrey)}}) {
        const int right = edge.right - 1;
        const int bottom = edge.bottom - 1;
        drawLine(canvas, upperLeft, edge.left, bottom - 1, edge.left, edge.top);
        drawLine(canvas, upperLeft, edge.left, edge.top, right, edge.top);
        drawLine(canvas, lowerRight, edge.left, bottom, right, bottom);
        drawLine(canvas, lowerRight, right, bottom, right, edge.top - 1);
        InflateRect(&edge, -1, -1);
    }
}

// Brings a multi-line box back to its first line and column. Called from
// the subclass only, after every message: both the question and the scroll
// go to the box's own handling, or each would come back here.
void scrollToStart(HWND memo) {
    const auto firstLine = static_cast<int>(DefSubclassProc(memo, EM_GETFIRSTVISIBLELINE, 0, 0));
    if (firstLine != 0)
        DefSubclassProc(memo, EM_LINESCROLL, 0, -firstLine);
}

// Both ends of a box's selection, packed; asked of the box's own handling,
// not through the subclass, which calls this.
DWORD selectionOf(HWND box) {
    return static_cast<DWORD>(DefSubclassProc(box, EM_GETSEL, 0, 0));
}

// One line of the box's text from `first`, `length` characters long, at
// (x, y), with the part inside [selStart, selEnd) lit.
void drawTextLine(HDC canvas, const std::wstring& text, int first, int length, int x, int y,
                  int selStart, int selEnd, COLORREF ink, COLORREF paper) {
    const int bounds[] = {first, std::clamp(selStart, first, first + length),
                          std::clamp(selEnd, first, first + length), first + length};
    for (int part = 0; part < 3; ++part) {
        const int count = bounds[part + 1] - bounds[part];
        if (count <= 0)
            continue;
        const bool lit = part == 1;
        SetTextColor(canvas, lit ? toColorRef(skin::kYellowGreen) : ink);
        SetBkColor(canvas, lit ? toColorRef(skin::kDarkGrey) : paper);
        TextOutW(canvas, x, y, text.data() + bounds[part], count);
        SIZE extent{};
        GetTextExtentPoint32W(canvas, text.data() + bounds[part], count, &extent);
        x += extent.cx;
    }
}

// Draws the text as the box lays it out: its lines from the first shown one,
// in the colours its window gives it, the selection in the skin's.
void paintText(HWND memo) {
    const BufferedPaint painting(memo);
    const HDC canvas = painting.canvas();
    const RECT& client = painting.client();
    const auto paper = reinterpret_cast<HBRUSH>(SendMessageW(GetParent(memo), WM_CTLCOLORSTATIC,
                                                             reinterpret_cast<WPARAM>(canvas),
                                                             reinterpret_cast<LPARAM>(memo)));
    const COLORREF ink = GetTextColor(canvas);
    const COLORREF back = GetBkColor(canvas);
    FillRect(canvas, &client,
             paper != nullptr ? paper : static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const HGDIOBJ oldFont =
        SelectObject(canvas, reinterpret_cast<HFONT>(SendMessageW(memo, WM_GETFONT, 0, 0)));
    SetBkMode(canvas, OPAQUE);
    TEXTMETRICW metrics{};
    GetTextMetricsW(canvas, &metrics);
    RECT area{};
    SendMessageW(memo, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
    IntersectClipRect(canvas, area.left, area.top, area.right, area.bottom);

    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(memo)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(memo, text.data(), static_cast<int>(text.size()))));
    DWORD selStart = 0, selEnd = 0;
    SendMessageW(memo, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart),
                 reinterpret_cast<LPARAM>(&selEnd));
    const auto lines = static_cast<int>(SendMessageW(memo, EM_GETLINECOUNT, 0, 0));
    const auto shownFirst = static_cast<int>(SendMessageW(memo, EM_GETFIRSTVISIBLELINE, 0, 0));
    for (int line = shownFirst; line < lines; ++line) {
        const int y = area.top + (line - shownFirst) * metrics.tmHeight;
        if (y >= area.bottom)
            break;
        const auto first = static_cast<int>(SendMessageW(memo, EM_LINEINDEX, line, 0));
        const auto length = static_cast<int>(SendMessageW(memo, EM_LINELENGTH, first, 0));
        if (first < 0 || first + length > static_cast<int>(text.size()))
            continue;
        drawTextLine(canvas, text, first, length, area.left, y, static_cast<int>(selStart),
                     static_cast<int>(selEnd), ink, back);
    }
    SelectObject(canvas, oldFont);
}

LRESULT CALLBACK fixedProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                           DWORD_PTR fixes) {
    if ((fixes & kSelectionInSkin) != 0 && message == WM_PAINT && wParam == 0) {
        paintText(control);
        return 0;
    }
    if ((fixes & kSelectionInSkin) != 0 && message == WM_ERASEBKGND)
        return 1; // the text's painting fills the box
    if ((fixes & kFirstLineShown) != 0 && (message == WM_MOUSEWHEEL || message == WM_MOUSEHWHEEL ||
                                           message == WM_VSCROLL || message == WM_HSCROLL))
        return 0;
    const bool skinSelection = (fixes & kSelectionInSkin) != 0 && message != WM_NCDESTROY;
    const DWORD selectionBefore = skinSelection ? selectionOf(control) : 0;
    const LRESULT result = DefSubclassProc(control, message, wParam, lParam);
    if ((fixes & kFirstLineShown) != 0 && message != WM_NCDESTROY)
        scrollToStart(control);
    // The box asks to repaint only the text it thinks changed, which left
    // parts of a moved selection unpainted: the whole box is drawn again.
    if (skinSelection && selectionOf(control) != selectionBefore)
        InvalidateRect(control, nullptr, FALSE);
    if (message == WM_NCPAINT && (fixes & kSunkenEdge) != 0) {
        if (const HDC frame = GetWindowDC(control)) {
            RECT edge;
            GetWindowRect(control, &edge);
            OffsetRect(&edge, -edge.left, -edge.top);
            drawSkinEdge(frame, edge);
            ReleaseDC(control, frame);
        }
    } else if (message == WM_GETDLGCODE && (fixes & kTextUnselectedOnTab) != 0) {
        return result & ~static_cast<LRESULT>(DLGC_HASSETSEL);
    } else if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(control, &fixedProc, kSubclassId);
    }
    return result;
}

} // namespace

void fixControl(HWND control, unsigned fixes) {
    if (!SetWindowSubclass(control, &fixedProc, kSubclassId, fixes))
        throw std::runtime_error("Cannot subclass a control");
    if ((fixes & kSunkenEdge) != 0)
        SetWindowPos(control, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

} // namespace velmora::win32
