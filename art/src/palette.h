#pragma once

#include <QRgb>

// Colours of the Velmora skin. Derived shades keep the lit and idle
// looks in the same family.
namespace velmora::art::skin {

inline constexpr QRgb black = qRgb(0, 0, 0);
inline constexpr QRgb darkGrey = qRgb(65, 65, 65);
inline constexpr QRgb midGrey = qRgb(128, 128, 128);
inline constexpr QRgb white = qRgb(255, 255, 255);
inline constexpr QRgb lime = qRgb(198, 255, 0);
inline constexpr QRgb orange = qRgb(255, 186, 0);

inline constexpr QRgb bevelLight = qRgb(150, 150, 150);
inline constexpr QRgb shadowGrey = qRgb(36, 36, 36);
inline constexpr QRgb limeHighlight = qRgb(232, 255, 150);
inline constexpr QRgb limeShade = qRgb(96, 132, 0);
inline constexpr QRgb orangeShade = qRgb(214, 146, 0);

} // namespace velmora::art::skin
