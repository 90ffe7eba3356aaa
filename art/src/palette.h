#pragma once

#include "forms/skin_facts.h"

#include <QRgb>

// Colours of the Velmora skin: the windows' palette, and the shades the
// drawings derive from it to keep the lit and idle looks in one family.
namespace velmora::art::skin {

constexpr QRgb toQRgb(forms::skin::Rgb colour) {
    return qRgb(colour.red, colour.green, colour.blue);
}

inline constexpr QRgb black = toQRgb(forms::skin::kBlack);
inline constexpr QRgb darkGrey = toQRgb(forms::skin::kDarkGrey);
inline constexpr QRgb midGrey = toQRgb(forms::skin::kMidGrey);
inline constexpr QRgb white = toQRgb(forms::skin::kWhite);
inline constexpr QRgb lime = toQRgb(forms::skin::kYellowGreen);
inline constexpr QRgb orange = toQRgb(forms::skin::kOrange);

inline constexpr QRgb bevelLight = qRgb(150, 150, 150);
inline constexpr QRgb shadowGrey = qRgb(36, 36, 36);
inline constexpr QRgb limeHighlight = qRgb(232, 255, 150);
inline constexpr QRgb limeShade = qRgb(96, 132, 0);
inline constexpr QRgb orangeShade = qRgb(214, 146, 0);

} // namespace velmora::art::skin
