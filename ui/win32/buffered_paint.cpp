/*
 * Spans BeginPaint to EndPaint with one object's lifetime, collecting the drawing in a memory
 * bitmap between them.
 */
#include "ui/win32/buffered_paint.h"

namespace velmora::win32 {

BufferedPaint::BufferedPaint(HWND window) : window_(window), screen_(BeginPaint(window, &paint_)) {
    GetClientRect(window_, &client_);
    canvas_ = CreateCompatibleDC(screen_);
    buffer_ = CreateCompatibleBitmap(screen_, client_.right, client_.bottom);
    oldBuffer_ = SelectObject(canvas_, buffer_);
}

BufferedPaint::~BufferedPaint() {
    BitBlt(screen_, 0, 0, client_.right, client_.bottom, canvas_, 0, 0, SRCCOPY);
    // The copy needs the buffer still selected, but DeleteObject needs it deselected, so this
    // stands between them.
    SelectObject(canvas_, oldBuffer_);
    DeleteObject(buffer_);
    DeleteDC(canvas_);
    EndPaint(window_, &paint_);
}

} // namespace velmora::win32
