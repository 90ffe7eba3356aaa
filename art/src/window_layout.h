#pragma once

#include <QRect>
#include <QSize>

// Where each image button sits on its window's background picture.
// Button art is drawn in window coordinates so shapes that span two
// buttons (the UP/LO pill) line up exactly.
namespace layout {

inline constexpr QSize windowSize{320, 200};

namespace main_window {
inline constexpr QRect close{302, 2, 15, 15};
inline constexpr QRect minimize{284, 2, 15, 15};
inline constexpr QRect find{29, 22, 85, 21};
inline constexpr QRect rename{29, 49, 85, 21};
inline constexpr QRect renameLit{29, 49, 85, 22};
inline constexpr QRect upperCase{29, 76, 43, 21};
inline constexpr QRect lowerCase{72, 76, 42, 21};
inline constexpr QRect about{49, 135, 45, 52};

inline constexpr int sideBandWidth = 18;
inline constexpr int topStripHeight = 4;
inline constexpr int titleBandHeight = 17;
inline constexpr int curveStartX = 95;
inline constexpr int curveEndX = 128;
inline constexpr int frameWidth = 2;
} // namespace main_window

namespace about_window {
inline constexpr QRect ok{6, 169, 25, 25};
inline constexpr QRect memo{164, 40, 150, 145};
inline constexpr int splitX = 160;
} // namespace about_window

} // namespace layout
