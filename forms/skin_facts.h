// What both faces and the art program agree on about the skin: its palette,
// the hints' timing, the faces the windows were drawn for and their
// stand-ins, where a window opens, and the list's column widths. Plain data
// with no toolkit: each face converts it to its own types.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace velmora::forms::skin {

struct Rgb {
    std::uint8_t red, green, blue;
};

// The palette of the bitmaps.
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kDarkGrey{65, 65, 65};
inline constexpr Rgb kMidGrey{128, 128, 128};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kYellowGreen{198, 255, 0};
inline constexpr Rgb kOrange{255, 186, 0};

// The note a failed command leaves (pass_note.h): hint colours, over the
// foot of the list's area and as wide, as high as its wrapped text needs
// with this padding around it, at most the area itself.
inline constexpr Rgb kNoteBackground{255, 255, 225};
inline constexpr Rgb kNoteText = kBlack;
inline constexpr int kNotePadding = 3;

// A hint comes up after the pointer has rested this long on a lit image,
// and stays this long.
inline constexpr int kHintWakeUpMs = 500;
inline constexpr int kHintDurationMs = 2500;

// The height of the windows' letters in pixels at 96 pixels per inch: the
// 8 points their layouts ask for.
inline constexpr int kFontPixels = 11;

// The windows were drawn for faces that Linux and Wine lack. A stand-in is
// tried, in this order, only where the face itself is missing; each is of
// like width, so the texts stay inside their boxes. The narrow bitmap face
// gets the condensed cut.
struct FontStandIns {
    std::string_view face;
    std::string_view first;
    std::string_view second; // empty: none
};
inline constexpr FontStandIns kFontStandIns[] = {
    {"MS Sans Serif", "DejaVu Sans Condensed", "DejaVu Sans"},
    {"Verdana", "DejaVu Sans", ""},
};

// Where a window opens along one side of the screen: centred, but never
// with its top or left edge off the screen.
constexpr int centredOffset(int screen, int window) {
    return std::max(0, (screen - window) / 2);
}

// The list's columns: the row number and the name, in pixels at 96 pixels
// per inch.
inline constexpr int kNumberColumnWidth = 30;
inline constexpr int kNameColumnWidth = 139;

} // namespace velmora::forms::skin
