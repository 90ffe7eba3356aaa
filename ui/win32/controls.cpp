#include "ui/win32/controls.h"

namespace velmora::win32 {

namespace {

constexpr const char* kOriginalProc = "VelmoraOriginalProc";
constexpr const char* kFixes = "VelmoraFixes";
constexpr UINT_PTR kSunkenEdge = 1;
constexpr UINT_PTR kNoSelectOnTab = 2;

LRESULT CALLBACK fixedProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto original = reinterpret_cast<WNDPROC>(GetPropA(control, kOriginalProc));
    const auto fixes = reinterpret_cast<UINT_PTR>(GetPropA(control, kFixes));
    const LRESULT result = CallWindowProcA(original, control, message, wParam, lParam);
    if (message == WM_NCPAINT && (fixes & kSunkenEdge) != 0) {
        if (const HDC frame = GetWindowDC(control)) {
            RECT edge;
            GetWindowRect(control, &edge);
            OffsetRect(&edge, -edge.left, -edge.top);
            DrawEdge(frame, &edge, EDGE_SUNKEN, BF_RECT);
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

} // namespace velmora::win32
