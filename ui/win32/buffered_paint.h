// Painting a window off screen first, so that it never shows half drawn.
#pragma once

#include <windows.h>

namespace velmora::win32 {

// Begins painting the window; draw on canvas(), which covers the client
// area and is copied to the window when this ends.
class BufferedPaint {
public:
    explicit BufferedPaint(HWND window);
    ~BufferedPaint();
    BufferedPaint(const BufferedPaint&) = delete;
    BufferedPaint& operator=(const BufferedPaint&) = delete;

    HDC screen() const { return screen_; }
    HDC canvas() const { return canvas_; }
    const RECT& client() const { return client_; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC screen_;
    RECT client_{};
    HDC canvas_;
    HBITMAP buffer_;
    HGDIOBJ oldBuffer_;
};

} // namespace velmora::win32
