#pragma once

#include "art/ui_places.h"

#include <QRect>
#include <QSize>

// Where each image button sits on its window's background picture, as the
// windows' .ui files place it. Button art is drawn in window coordinates so
// shapes that span two buttons (the UP/LO pill) line up exactly.
namespace velmora::art::layout {

inline constexpr QSize windowSize = Unit1::window;
static_assert(Unit2::window == windowSize, "both backgrounds are drawn at one size");

namespace main_window {
inline constexpr QRect close = Unit1::CloseIn;
inline constexpr QRect minimize = Unit1::MinimizeIn;
inline constexpr QRect find = Unit1::FindIn;
inline constexpr QRect rename = Unit1::RenameIn;
inline constexpr QRect renameLit = Unit1::RenameAc;
inline constexpr QRect upperCase = Unit1::UPin;
inline constexpr QRect lowerCase = Unit1::LOin;
inline constexpr QRect about = Unit1::AboutIn;

inline constexpr int sideBandWidth = 18;
inline constexpr int topStripHeight = 4;
inline constexpr int titleBandHeight = 17;
inline constexpr int curveStartX = 95;
inline constexpr int curveEndX = 128;
inline constexpr int frameWidth = 2;
} // namespace main_window

namespace about_window {
inline constexpr QRect ok = Unit2::OKin;
inline constexpr QRect memo = Unit2::Memo;
inline constexpr int splitX = 160;
} // namespace about_window

} // namespace velmora::art::layout
