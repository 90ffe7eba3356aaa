// One control of a window's stored layout, as the Win32 windows read it. The
// tables come from the same .ui files the Qt windows are built from, so the
// two faces cannot drift apart.
#pragma once

namespace velmora::win32 {

enum class ControlKind { Image, Label, Edit, List, Memo };

struct ControlLayout {
    const char* name;
    ControlKind kind;
    int left, top, width, height;
    bool visible;
    bool handCursor;
    const char* hint;   // empty: none
    const char* bitmap; // resource name of an image's bitmap
    const char* font;   // face name; empty: the window's
    const char* text;   // a label's or memo's text, lines ending in CR LF
};

} // namespace velmora::win32
