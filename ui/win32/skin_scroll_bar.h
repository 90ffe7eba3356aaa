// A list's vertical scroll bar in the skin's greys. The system draws a list's
// own bar in its colours whatever the list is told, so this window lies over
// it, the same size, and scrolls the list by whole rows: arrows, page clicks
// on the track, a draggable thumb, and the wheel handed on to the list.
#pragma once

#include <windows.h>

namespace velmora::win32 {

class SkinScrollBar {
public:
    // A sibling of the list, in the list's parent.
    explicit SkinScrollBar(HWND list);
    ~SkinScrollBar();
    SkinScrollBar(const SkinScrollBar&) = delete;
    SkinScrollBar& operator=(const SkinScrollBar&) = delete;

    HWND handle() const { return window_; }

    // Follows the list: shown where and while the list has its own bar,
    // drawn again when the list's rows have moved.
    void follow();

private:
    // Where the list stands, in rows.
    struct Position {
        int top = 0;
        int page = 0;
        int count = 0;
        bool operator==(const Position&) const = default;
    };
    struct Parts {
        RECT up, down, track, thumb;
    };
    enum class Held { None, Up, Down, PageUp, PageDown, Thumb };

    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    Position listPosition() const;
    Parts parts(const Position& at) const;
    Held partAt(POINT point) const;
    void press(Held part, POINT point);
    void step(Held part);
    void repeat();
    void dragTo(int y);
    void scrollTo(int top);
    void paint();

    HWND list_;
    HWND window_ = nullptr;
    Position drawn_;
    Held held_ = Held::None;
    // Pointer's distance from the thumb's top when the drag began.
    int grip_ = 0;
};

} // namespace velmora::win32
