#include "ui/win32/controls.h"

#include <utility>

namespace velmora::win32 {

namespace {

constexpr const char* kOriginalProc = "VelmoraOriginalProc";
constexpr const char* kFixes = "VelmoraFixes";
constexpr UINT_PTR kSunkenEdge = 1;
constexpr UINT_PTR kNoSelectOnTab = 2;
constexpr UINT_PTR kFirstLineKept = 4;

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
         {std::pair{skin::kDarkGrey, skin::kMidGrey}, std::pair{skin::kBlack, skin::kDarkGrey}}) {
        const int right = edge.right - 1;
        const int bottom = edge.bottom - 1;
        drawLine(canvas, upperLeft, edge.left, bottom - 1, edge.left, edge.top);
        drawLine(canvas, upperLeft, edge.left, edge.top, right, edge.top);
        drawLine(canvas, lowerRight, edge.left, bottom, right, bottom);
        drawLine(canvas, lowerRight, right, bottom, right, edge.top - 1);
        InflateRect(&edge, -1, -1);
    }
}

// Brings a multi-line box back to its first line and column.
void scrollToStart(HWND memo) {
    const auto firstLine = static_cast<int>(SendMessageA(memo, EM_GETFIRSTVISIBLELINE, 0, 0));
    if (firstLine != 0)
        CallWindowProcA(reinterpret_cast<WNDPROC>(GetPropA(memo, kOriginalProc)), memo,
                        EM_LINESCROLL, 0, -firstLine);
}

LRESULT CALLBACK fixedProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto original = reinterpret_cast<WNDPROC>(GetPropA(control, kOriginalProc));
    const auto fixes = reinterpret_cast<UINT_PTR>(GetPropA(control, kFixes));
    if ((fixes & kFirstLineKept) != 0 && (message == WM_MOUSEWHEEL || message == WM_MOUSEHWHEEL ||
                                          message == WM_VSCROLL || message == WM_HSCROLL))
        return 0;
    const LRESULT result = CallWindowProcA(original, control, message, wParam, lParam);
    if ((fixes & kFirstLineKept) != 0 && message != WM_NCDESTROY)
        scrollToStart(control);
    if (message == WM_NCPAINT && (fixes & kSunkenEdge) != 0) {
        if (const HDC frame = GetWindowDC(control)) {
            RECT edge;
            GetWindowRect(control, &edge);
            OffsetRect(&edge, -edge.left, -edge.top);
            drawSkinEdge(frame, edge);
            ReleaseDC(control, frame);
        }
    } else if (message == WM_GETDLGCODE && (fixes & kNoSelectOnTab) != 0) {
        return result & ~static_cast<LRESULT>(DLGC_HASSETSEL);
    } else if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        RemovePropA(control, kOriginalProc);
        RemovePropA(control, kFixes);
    }
    return result;
}

void addFix(HWND control, UINT_PTR fix) {
    const auto fixes = reinterpret_cast<UINT_PTR>(GetPropA(control, kFixes));
    if (fixes == 0) {
        const LONG_PTR original =
            SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&fixedProc));
        SetPropA(control, kOriginalProc, reinterpret_cast<HANDLE>(original));
    }
    SetPropA(control, kFixes, reinterpret_cast<HANDLE>(fixes | fix));
}

} // namespace

void keepSunkenEdge(HWND control) {
    addFix(control, kSunkenEdge);
    SetWindowPos(control, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

void keepTextUnselectedOnTab(HWND edit) {
    addFix(edit, kNoSelectOnTab);
}

void keepFirstLineShown(HWND memo) {
    addFix(memo, kFirstLineKept);
}

} // namespace velmora::win32
