/*
 * Lays a drawn scroll bar over a list view's own and turns mouse input on it into scroll messages.
 * The list alone holds the scroll position: listPosition asks for it afresh, parts turns it into
 * rectangles, and painting, hit testing and dragging all use those, so what is drawn is what is
 * hit. A press sets held_ and captures the mouse until the button is released or the capture is
 * lost. Arrow, page and thumb moves end in scrollTo, which calls follow to place the bar and
 * repaint it if the list has moved.
 */
#include "ui/win32/skin_scroll_bar.h"

#include "ui/win32/buffered_paint.h"
#include "ui/win32/controls.h"
#include "ui/win32/window_class.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace velmora::win32 {

namespace {

constexpr const wchar_t* kClassName = L"VelmoraSkinScrollBar";
constexpr UINT_PTR kRepeatTimer = 1;
// The system's own pace for a held arrow: a pause, then steady steps.
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 50;

// An opaque ExtTextOutW without text paints just the rectangle in the background colour, so there
// is no brush to make and delete. The canvas keeps that background colour afterwards.
void fill(HDC canvas, const RECT& area, COLORREF colour) {
    SetBkColor(canvas, colour);
    ExtTextOutW(canvas, 0, 0, ETO_OPAQUE, &area, nullptr, 0, nullptr);
}

// A small filled triangle in the middle of a square button.
void drawArrow(HDC canvas, const RECT& button, bool up, COLORREF colour) {
    const int x = (button.left + button.right) / 2;
    const int y = (button.top + button.bottom) / 2;
    // In a 17 by 17 button at the origin, h is 4 and the centre is (8, 8), so the up arrow has its
    // tip at y 5 and its base at y 10, from x 4 to 12.
    const int h = std::max(2, static_cast<int>(button.right - button.left) / 4);
    const int tip = up ? y - h / 2 - 1 : y + h / 2 + 1;
    const int base = up ? y + h / 2 : y - h / 2;
    const POINT corners[] = {{x - h, base}, {x + h, base}, {x, tip}};
    const HPEN pen = CreatePen(PS_SOLID, 1, colour);
    const HBRUSH brush = CreateSolidBrush(colour);
    const HGDIOBJ oldPen = SelectObject(canvas, pen);
    const HGDIOBJ oldBrush = SelectObject(canvas, brush);
    Polygon(canvas, corners, 3);
    // The old objects go back first, because a pen or brush must not be deleted while it is
    // selected into a canvas.
    SelectObject(canvas, oldBrush);
    SelectObject(canvas, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

bool contains(const RECT& area, POINT point) {
    return PtInRect(&area, point) != FALSE;
}

} // namespace

SkinScrollBar::SkinScrollBar(HWND list) : list_(list) {
    registerWindowClass(kClassName, &SkinScrollBar::windowProc);
    // Made hidden and without size; follow places and shows it. The window procedure sets window_
    // during WM_NCCREATE, so the returned handle is not needed.
    CreateWindowExW(0, kClassName, nullptr, WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, GetParent(list),
                    nullptr, instance(), this);
    if (window_ == nullptr)
        throw std::runtime_error("Cannot create the list's scroll bar");
}

SkinScrollBar::~SkinScrollBar() {
    if (window_ != nullptr) {
        // With the user data cleared, messages sent during DestroyWindow go to DefWindowProcW and
        // no longer reach this half-destroyed object.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

LRESULT CALLBACK SkinScrollBar::windowProc(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
    auto* bar = windowOwner(window, message, lParam, &SkinScrollBar::window_);
    if (bar == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    return bar->dispatch(message, wParam, lParam);
}

void SkinScrollBar::follow() {
    const bool hasBar =
        IsWindowVisible(list_) && (GetWindowLongW(list_, GWL_STYLE) & WS_VSCROLL) != 0;
    if (!hasBar) {
        if (IsWindowVisible(window_))
            ShowWindow(window_, SW_HIDE);
        return;
    }
    // The list's own bar lies between its text area and the right side of
    // its edge, which is as wide there as on the left.
    const HWND parent = GetParent(list_);
    RECT frame;
    GetWindowRect(list_, &frame);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&frame), 2);
    RECT text;
    GetClientRect(list_, &text);
    MapWindowPoints(list_, parent, reinterpret_cast<POINT*>(&text), 2);
    // With the list's frame from x 10 to 210 and its text area from 12 to 191, the edge is 2 wide
    // and the bar runs from 191 to 208.
    const RECT place{text.right, text.top, frame.right - (text.left - frame.left), text.bottom};
    RECT now;
    GetWindowRect(window_, &now);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&now), 2);
    if (!IsWindowVisible(window_) || !EqualRect(&now, &place))
        SetWindowPos(window_, HWND_TOP, place.left, place.top, place.right - place.left,
                     place.bottom - place.top, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Compares with the position last painted, so calling follow with nothing changed costs no
    // repaint.
    if (listPosition() != drawn_)
        InvalidateRect(window_, nullptr, FALSE);
}

SkinScrollBar::Position SkinScrollBar::listPosition() const {
    return {static_cast<int>(SendMessageW(list_, LVM_GETTOPINDEX, 0, 0)),
            static_cast<int>(SendMessageW(list_, LVM_GETCOUNTPERPAGE, 0, 0)),
            static_cast<int>(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0))};
}

SkinScrollBar::Parts SkinScrollBar::parts(const Position& at) const {
    RECT client;
    GetClientRect(window_, &client);
    // Half the height at most, so that the two buttons of a very short bar do not overlap.
    const int side = std::min<int>(client.right, client.bottom / 2);
    Parts p{};
    p.up = {0, 0, client.right, side};
    p.down = {0, client.bottom - side, client.right, client.bottom};
    p.track = {0, side, client.right, client.bottom - side};
    const int length = p.track.bottom - p.track.top;
    const int hidden = at.count - at.page;
    if (at.page <= 0 || hidden <= 0 || length <= 0)
        return p; // no thumb: everything shows
    // In proportion to the rows shown, but never shorter than the bar is wide.
    const int thumb =
        std::clamp(static_cast<int>(static_cast<std::int64_t>(length) * at.page / at.count),
                   std::min<int>(client.right, length), length);
    const int top = std::clamp(at.top, 0, hidden);
    const auto offset = static_cast<int>(static_cast<std::int64_t>(length - thumb) * top / hidden);
    p.thumb = {0, p.track.top + offset, client.right, p.track.top + offset + thumb};
    return p;
}

SkinScrollBar::Held SkinScrollBar::partAt(POINT point) const {
    const Parts p = parts(listPosition());
    if (contains(p.up, point))
        return Held::Up;
    if (contains(p.down, point))
        return Held::Down;
    // Without a thumb the track does not respond, though the buttons still do.
    if (IsRectEmpty(&p.thumb) || !contains(p.track, point))
        return Held::None;
    if (point.y < p.thumb.top)
        return Held::PageUp;
    return point.y < p.thumb.bottom ? Held::Thumb : Held::PageDown;
}

void SkinScrollBar::scrollTo(int top) {
    const Position at = listPosition();
    top = std::clamp(top, 0, std::max(0, at.count - at.page));
    if (top != at.top) {
        // The list scrolls by pixels, rounded to whole rows.
        RECT row{};
        // LVM_GETITEMRECT reads from the left field which rectangle is wanted, so it is set before
        // the call.
        row.left = LVIR_BOUNDS;
        SendMessageW(list_, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
        const int height = std::max<int>(1, row.bottom - row.top);
        // LVM_SCROLL takes a distance, not a target: going from row 40 to 43 with rows 18 high
        // sends 54.
        SendMessageW(list_, LVM_SCROLL, 0, static_cast<LPARAM>(top - at.top) * height);
    }
    follow();
}

void SkinScrollBar::press(Held part, POINT point) {
    held_ = part;
    if (part == Held::Thumb) {
        // Kept for the whole drag, so the thumb does not jump to put its top under the pointer.
        grip_ = point.y - parts(listPosition()).thumb.top;
    } else {
        step(part);
        SetTimer(window_, kRepeatTimer, kFirstRepeatMs, nullptr);
    }
    // With the capture, moves and the release arrive even when the pointer has left the bar.
    SetCapture(window_);
}

void SkinScrollBar::step(Held part) {
    const Position at = listPosition();
    switch (part) {
    case Held::Up:
        scrollTo(at.top - 1);
        break;
    case Held::Down:
        scrollTo(at.top + 1);
        break;
    case Held::PageUp:
        scrollTo(at.top - std::max(1, at.page));
        break;
    case Held::PageDown:
        scrollTo(at.top + std::max(1, at.page));
        break;
    default:
        break;
    }
}

// Another step of the held arrow or page; of a page only while the pointer
// still lies on that side of the thumb.
void SkinScrollBar::repeat() {
    POINT pointer;
    GetCursorPos(&pointer);
    ScreenToClient(window_, &pointer);
    // held_ stays as pressed, so without the partAt test a held page would run on past the pointer
    // to the end of the list.
    if (held_ == Held::Up || held_ == Held::Down || partAt(pointer) == held_)
        step(held_);
}

void SkinScrollBar::dragTo(int y) {
    const Position at = listPosition();
    const Parts p = parts(at);
    const int room = (p.track.bottom - p.track.top) - (p.thumb.bottom - p.thumb.top);
    const int hidden = at.count - at.page;
    if (room <= 0 || hidden <= 0)
        return;
    // The reverse of the sum in parts. With the thumb gripped 8 below its top and the pointer at y
    // 106, the offset is 106 - 8 - 17 = 81; of a room of 160 over 80 hidden rows that gives row
    // 41, as adding half the room rounds to the nearest.
    const int offset = std::clamp(static_cast<int>(y - grip_ - p.track.top), 0, room);
    scrollTo(static_cast<int>((static_cast<std::int64_t>(offset) * hidden + room / 2) / room));
}

LRESULT SkinScrollBar::dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_ERASEBKGND:
        // Reports the background as erased, since paint covers the whole client area; erasing
        // first would flicker.
        return 1;
    case WM_PAINT:
        paint();
        return 0;
    case WM_MOUSEACTIVATE:
        // A bar takes neither the activation nor the focus from the list.
        return MA_NOACTIVATE;
    case WM_LBUTTONDOWN:
        if (const Held part = partAt(point); part != Held::None)
            press(part, point);
        return 0;
    case WM_MOUSEMOVE:
        if (held_ == Held::Thumb)
            dragTo(point.y);
        return 0;
    case WM_TIMER:
        if (wParam == kRepeatTimer) {
            // Setting the same timer again replaces the longer first pause with the steady pace.
            SetTimer(window_, kRepeatTimer, kRepeatMs, nullptr);
            repeat();
        }
        return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        if (held_ != Held::None) {
            // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED straight back here;
            // that nested call then finds nothing held.
            held_ = Held::None;
            KillTimer(window_, kRepeatTimer);
            if (GetCapture() == window_)
                ReleaseCapture();
        }
        return 0;
    case WM_MOUSEWHEEL:
        return SendMessageW(list_, message, wParam, lParam);
    default:
        return DefWindowProcW(window_, message, wParam, lParam);
    }
}

// Flat, like the skin's title band: a dark grey track and buttons with mid
// grey arrows, each button set off by a black line, and a mid grey thumb.
void SkinScrollBar::paint() {
    const BufferedPaint painting(window_);
    const HDC canvas = painting.canvas();
    const RECT& client = painting.client();

    // Recorded as the position being painted, for follow to compare with.
    drawn_ = listPosition();
    const Parts p = parts(drawn_);
    fill(canvas, client, toColorRef(skin::kDarkGrey));
    fill(canvas, {p.up.left, p.up.bottom - 1, p.up.right, p.up.bottom}, toColorRef(skin::kBlack));
    fill(canvas, {p.down.left, p.down.top, p.down.right, p.down.top + 1}, toColorRef(skin::kBlack));
    const bool movable = !IsRectEmpty(&p.thumb);
    const COLORREF glyph = movable ? toColorRef(skin::kMidGrey) : toColorRef(skin::kBlack);
    drawArrow(canvas, p.up, true, glyph);
    drawArrow(canvas, p.down, false, glyph);
    if (movable) {
        RECT thumb = p.thumb;
        // Only the drawing is inset, by 2 at each side for a width of 17; the full rectangle still
        // takes the press.
        InflateRect(&thumb, -std::max(1, static_cast<int>(client.right) / 8), -1);
        fill(canvas, thumb, toColorRef(skin::kMidGrey));
    }
}

} // namespace velmora::win32
