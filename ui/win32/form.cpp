#include "ui/win32/form.h"

#include "engine/platform/wtf8.h"
#include "ui/win32/application.h"
#include "ui/win32/buffered_paint.h"
#include "ui/win32/controls.h"
#include "ui/win32/window_class.h"

#include <commctrl.h>
#include <oleacc.h>
#include <windowsx.h>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

namespace velmora::win32 {

namespace {

using engine::platform::widen;

constexpr const wchar_t* kClassName = L"VelmoraForm";
constexpr int kBaseDpi = 96;

HFONT createFont(const wchar_t* face, int height) {
    return CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_SWISS, face);
}

// Whether the system has the face itself rather than a stand-in.
bool hasFace(HFONT font, const wchar_t* face) {
    const HDC screen = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(screen, font);
    wchar_t got[LF_FACESIZE] = {};
    GetTextFaceW(screen, LF_FACESIZE, got);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    return lstrcmpiW(got, face) == 0;
}

// The face, or where it is missing (Wine has neither of the windows'), its
// first stand-in the system has, as the Qt windows do.
HFONT createFontOrStandIn(const std::wstring& face, int height) {
    const HFONT font = createFont(face.c_str(), height);
    if (hasFace(font, face.c_str()))
        return font;
    for (const skin::FontStandIns& entry : skin::kFontStandIns) {
        if (lstrcmpiW(widen(entry.face).c_str(), face.c_str()) != 0)
            continue;
        for (const std::string_view standInFace : {entry.first, entry.second}) {
            if (standInFace.empty())
                continue;
            const std::wstring name = widen(standInFace);
            const HFONT standIn = createFont(name.c_str(), height);
            if (hasFace(standIn, name.c_str())) {
                DeleteObject(font);
                return standIn;
            }
            DeleteObject(standIn);
        }
    }
    return font;
}

int screenDpi() {
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : kBaseDpi;
}

// A bitmap drawn at twice the size, for screens of high resolution; the
// one of the layout's size where there is none.
HBITMAP loadBitmap(const char* name, bool doubleSize) {
    if (doubleSize) {
        const std::wstring larger = widen(name) + L"2x";
        if (const auto bitmap = static_cast<HBITMAP>(
                LoadImageW(instance(), larger.c_str(), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR)))
            return bitmap;
    }
    return static_cast<HBITMAP>(
        LoadImageW(instance(), widen(name).c_str(), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
}

} // namespace

POINT Form::lastPointer_{-1, -1};

Form::Form(std::span<const ControlLayout> layout, HWND owner, const char* caption)
    : layout_(layout), shown_(layout.size()), bitmaps_(layout.size()), fonts_(layout.size()),
      dpi_(screenDpi()) {
    registerWindowClass(kClassName, &Form::windowProc,
                        static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)),
                        LoadIconW(instance(), MAKEINTRESOURCEW(1)));
    SIZE size{0, 0};
    for (std::size_t i = 0; i < layout_.size(); ++i) {
        const ControlLayout& control = layout_[i];
        shown_[i] = control.visible;
        if (control.kind == ControlKind::Image)
            bitmaps_[i] = loadBitmap(control.bitmap, dpi_ > kBaseDpi);
        // The window sizes itself to its content.
        const RECT area = areaOf(control);
        size.cx = std::max(size.cx, area.right);
        size.cy = std::max(size.cy, area.bottom);
    }
    // A window with no owner gets a taskbar button; an owned one goes with
    // its owner.
    CreateWindowExW(0, kClassName, widen(caption).c_str(),
                    WS_POPUP | WS_CLIPCHILDREN | WS_MINIMIZEBOX, 0, 0, size.cx, size.cy, owner,
                    nullptr, instance(), this);
    if (window_ == nullptr)
        throw std::runtime_error("Cannot create the window " + std::string(caption));

    // Hints: shown half a second after the pointer comes to rest on a lit
    // image, for two and a half seconds.
    hints_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                             WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr, instance(), nullptr);
    SendMessageW(hints_, TTM_SETDELAYTIME, TTDT_INITIAL, skin::kHintWakeUpMs);
    SendMessageW(hints_, TTM_SETDELAYTIME, TTDT_AUTOPOP, skin::kHintDurationMs);
    for (std::size_t i = 0; i < layout_.size(); ++i) {
        if (*layout_[i].hint == '\0')
            continue;
        TOOLINFOW tool{};
        tool.cbSize = TTTOOLINFOW_V2_SIZE; // understood by every comctl32
        tool.hwnd = window_;
        tool.uId = i;
        tool.rect = shown_[i] ? areaOf(layout_[i]) : RECT{};
        std::wstring hint = widen(layout_[i].hint);
        tool.lpszText = hint.data(); // copied by the hint box
        SendMessageW(hints_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

Form::~Form() {
    if (keys_ != nullptr) {
        Application::useKeys(window_, nullptr);
        DestroyAcceleratorTable(keys_);
    }
    if (window_ != nullptr) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
    for (HBITMAP bitmap : bitmaps_)
        if (bitmap != nullptr)
            DeleteObject(bitmap);
    for (HFONT font : fonts_)
        if (font != nullptr)
            DeleteObject(font);
}

POINT Form::centredPosition(SIZE screen, SIZE window) {
    return {skin::centredOffset(screen.cx, window.cx), skin::centredOffset(screen.cy, window.cy)};
}

void Form::show() {
    if (!placed_) {
        placed_ = true;
        RECT frame;
        GetWindowRect(window_, &frame);
        const POINT at =
            centredPosition({GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)},
                            {frame.right - frame.left, frame.bottom - frame.top});
        SetWindowPos(window_, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
}

void Form::hide() {
    ShowWindow(window_, SW_HIDE);
}

int Form::scaled(int length) const {
    return MulDiv(length, dpi_, kBaseDpi);
}

int Form::layoutIndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < layout_.size(); ++i) {
        if (name == layout_[i].name)
            return static_cast<int>(i);
    }
    throw std::logic_error("The window has no control " + std::string(name));
}

std::function<RECT()> Form::screenAreaOf(int control) const {
    return [this, control] {
        RECT area = rectOf(control);
        MapWindowPoints(handle(), nullptr, reinterpret_cast<POINT*>(&area), 2);
        return area;
    };
}

AccessibleItem Form::imageItem(const forms::AccessibleImage& image, const std::string& keys,
                               std::function<void()> press) const {
    const int lit = layoutIndexOf(image.lit);
    const bool choice = image.role == forms::AccessibleRole::Choice;
    AccessibleItem item{engine::platform::widen(
                            image.name.empty() ? std::string_view(layout(lit).hint) : image.name),
                        choice ? ROLE_SYSTEM_RADIOBUTTON : ROLE_SYSTEM_PUSHBUTTON,
                        screenAreaOf(layoutIndexOf(image.idle)),
                        {},
                        choice ? std::function<bool()>([this, lit] { return isShown(lit); })
                               : std::function<bool()>(),
                        std::move(press)};
    item.keys = engine::platform::widen(keys);
    return item;
}

RECT Form::areaOf(const ControlLayout& control) const {
    return {scaled(control.left), scaled(control.top), scaled(control.left + control.width),
            scaled(control.top + control.height)};
}

void Form::setShown(int index, bool shown) {
    if (shown_[index] == shown)
        return;
    shown_[index] = shown;
    const RECT area = areaOf(layout_[index]);
    if (layout_[index].kind == ControlKind::Image || layout_[index].kind == ControlKind::Label) {
        InvalidateRect(window_, &area, FALSE);
    } else if (const HWND child = GetDlgItem(window_, index + 1)) {
        ShowWindow(child, shown ? SW_SHOWNA : SW_HIDE);
    }
    // A hidden image must not show its hint over the one below it.
    placeHint(index);
}

void Form::placeHint(int index) {
    if (*layout_[index].hint == '\0')
        return;
    TOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE; // understood by every comctl32
    tool.hwnd = window_;
    tool.uId = static_cast<UINT_PTR>(index);
    tool.rect = shown_[index] && !hintsHeld_ ? areaOf(layout_[index]) : RECT{};
    SendMessageW(hints_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void Form::holdHints(bool held) {
    if (hintsHeld_ == held)
        return;
    hintsHeld_ = held;
    for (std::size_t i = 0; i < layout_.size(); ++i)
        placeHint(static_cast<int>(i));
}

int Form::controlAt(POINT client) const {
    const HWND child = ChildWindowFromPointEx(window_, client, CWP_SKIPINVISIBLE);
    if (child != nullptr && child != window_)
        return -1;
    for (int i = static_cast<int>(layout_.size()) - 1; i >= 0; --i) {
        const RECT area = areaOf(layout_[i]);
        if (shown_[i] && PtInRect(&area, client))
            return i;
    }
    return -1;
}

HWND Form::createChild(int index, const wchar_t* className, DWORD style, DWORD exStyle) {
    const ControlLayout& layout = layout_[index];
    if (layout.visible)
        style |= WS_VISIBLE;
    const RECT area = areaOf(layout);
    const HWND child = CreateWindowExW(
        exStyle, className, widen(layout.text).c_str(), WS_CHILD | WS_CLIPSIBLINGS | style,
        area.left, area.top, area.right - area.left, area.bottom - area.top, window_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(index + 1)), instance(), nullptr);
    if (child == nullptr)
        throw std::runtime_error("Cannot create the control " + std::string(layout.name));
    // The first control in the tab order takes the focus.
    if (focus_ == nullptr && (style & WS_TABSTOP) != 0)
        focus_ = child;
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(fontFor(layout)), FALSE);
    return child;
}

HFONT Form::fontFor(const ControlLayout& control) {
    const auto index = static_cast<std::size_t>(&control - layout_.data());
    if (fonts_[index] == nullptr) {
        // Rounded towards the smaller letters: the memo's eleven lines must
        // still fit its height at scales such as 1.5.
        fonts_[index] =
            createFontOrStandIn(widen(control.font), -skin::kFontPixels * dpi_ / kBaseDpi);
    }
    return fonts_[index];
}

void Form::setBusy(bool busy) {
    busy_ = busy;
    updateCursor();
}

LRESULT CALLBACK Form::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* form = windowOwner(window, message, lParam, &Form::window_);
    if (form == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    // No exception may cross the system's frames: report it and go on.
    try {
        return form->dispatch(message, wParam, lParam);
    } catch (const std::exception& error) {
        Application::reportException(error.what());
    } catch (...) {
        Application::reportException("Unknown error");
    }
    return 0;
}

bool Form::handleMessage(UINT, WPARAM, LPARAM, LRESULT&) {
    return false;
}

void Form::useKeys(std::vector<ACCEL>& table) {
    keys_ = CreateAcceleratorTableW(table.data(), static_cast<int>(table.size()));
    if (keys_ == nullptr)
        throw std::runtime_error("Cannot make the window's keys");
    Application::useKeys(window_, keys_);
}

LRESULT Form::dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (handleMessage(message, wParam, lParam, result))
        return result;
    switch (message) {
    case WM_COMMAND:
        // From an accelerator: one of the keys' commands.
        if (HIWORD(wParam) == 1 && LOWORD(wParam) >= kFirstKeyCommand &&
            LOWORD(wParam) < kFirstKeyCommand + keyPresses_.size()) {
            keyPresses_[LOWORD(wParam) - kFirstKeyCommand]();
            return 0;
        }
        break;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        paint();
        return 0;
    case WM_MOUSEMOVE:
        pointerMoved(wParam, lParam);
        return 0;
    case WM_LBUTTONDOWN:
        relayToHint(message, wParam, lParam);
        // A click answers the pointer's rest: the hint it was waiting for
        // must not come up after it, over whatever the click opened. The
        // hint box keeps its wait going whatever it is told, so until the
        // pointer moves again it finds no image under the pointer.
        SendMessageW(hints_, TTM_POP, 0, 0);
        holdHints(true);
        pressed_ = controlAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        SetCapture(window_);
        return 0;
    case WM_LBUTTONUP: {
        relayToHint(message, wParam, lParam);
        ReleaseCapture();
        const int pressed = std::exchange(pressed_, -1);
        if (pressed >= 0 && pressed == controlAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}))
            clicked(pressed);
        return 0;
    }
    case WM_SETCURSOR:
        // A move over a child window (the box, the list) is motion this
        // window does not see: a move back to its last pixel must count.
        // This comes while the move is read, before it is dispatched: the
        // message position would still be the last one's.
        if (reinterpret_cast<HWND>(wParam) != window_ && HIWORD(lParam) == WM_MOUSEMOVE)
            GetCursorPos(&lastPointer_);
        if (reinterpret_cast<HWND>(wParam) == window_ && LOWORD(lParam) == HTCLIENT) {
            updateCursor();
            return TRUE;
        }
        break;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            // Give the focus back to the same control when the window returns.
            const HWND focus = GetFocus();
            if (focus != nullptr && IsChild(window_, focus))
                focus_ = focus;
            return 0;
        }
        if (focus_ != nullptr)
            SetFocus(focus_);
        if (HIWORD(wParam) == 0)
            activated(reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        // Grey text on black, in the folder box and the memo alike.
        SetTextColor(reinterpret_cast<HDC>(wParam), toColorRef(skin::kMidGrey));
        SetBkColor(reinterpret_cast<HDC>(wParam), toColorRef(skin::kBlack));
        return reinterpret_cast<LRESULT>(GetStockObject(BLACK_BRUSH));
    default:
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void Form::pointerMoved(WPARAM wParam, LPARAM lParam) {
    POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(window_, &screen);
    // Showing or hiding a window makes the system send a move without any
    // motion; it must not light or clear anything.
    if (screen.x == lastPointer_.x && screen.y == lastPointer_.y)
        return;
    lastPointer_ = screen;
    holdHints(false);
    const int index = controlAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    if (index >= 0)
        mouseMoved(index);
    // The hint and the cursor follow what this move lit at once: an image
    // that came up under the pointer gets no move of its own until the next.
    relayToHint(WM_MOUSEMOVE, wParam, lParam);
    updateCursor();
}

void Form::relayToHint(UINT message, WPARAM wParam, LPARAM lParam) {
    MSG relayed{window_, message, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
    relayed.pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(window_, &relayed.pt);
    SendMessageW(hints_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

void Form::updateCursor() {
    LPCWSTR shape = IDC_ARROW;
    POINT pointer;
    if (busy_) {
        // The window answers while the work runs aside.
        shape = IDC_APPSTARTING;
    } else if (GetCursorPos(&pointer) && ScreenToClient(window_, &pointer)) {
        const int index = controlAt(pointer);
        if (index >= 0 && layout_[index].handCursor)
            shape = IDC_HAND;
    }
    SetCursor(LoadCursorW(nullptr, shape));
}

void Form::paint() {
    const BufferedPaint painting(window_);
    const HDC screen = painting.screen();
    const HDC canvas = painting.canvas();
    const RECT& client = painting.client();
    FillRect(canvas, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const HDC pictures = CreateCompatibleDC(screen);
    for (std::size_t i = 0; i < layout_.size(); ++i) {
        const ControlLayout& control = layout_[i];
        if (!shown_[i])
            continue;
        if (control.kind == ControlKind::Image && bitmaps_[i] != nullptr) {
            const RECT area = areaOf(control);
            const int width = area.right - area.left;
            const int height = area.bottom - area.top;
            BITMAP picture{};
            GetObjectW(bitmaps_[i], sizeof picture, &picture);
            const HGDIOBJ old = SelectObject(pictures, bitmaps_[i]);
            if (picture.bmWidth == width && picture.bmHeight == height) {
                BitBlt(canvas, area.left, area.top, width, height, pictures, 0, 0, SRCCOPY);
            } else {
                // Between the two sizes: smoothed, not every other pixel doubled.
                SetStretchBltMode(canvas, HALFTONE);
                SetBrushOrgEx(canvas, 0, 0, nullptr);
                StretchBlt(canvas, area.left, area.top, width, height, pictures, 0, 0,
                           picture.bmWidth, picture.bmHeight, SRCCOPY);
            }
            SelectObject(pictures, old);
        } else if (control.kind == ControlKind::Label) {
            // Transparent: the picture below shows around the letters.
            RECT area = areaOf(control);
            const HGDIOBJ old = SelectObject(canvas, fontFor(control));
            SetBkMode(canvas, TRANSPARENT);
            SetTextColor(canvas, toColorRef(skin::kMidGrey));
            DrawTextW(canvas, widen(control.text).c_str(), -1, &area,
                      DT_LEFT | DT_TOP | DT_NOPREFIX | DT_SINGLELINE);
            SelectObject(canvas, old);
        }
    }
    DeleteDC(pictures);
}

} // namespace velmora::win32
