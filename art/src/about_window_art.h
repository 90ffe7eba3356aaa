#pragma once

#include <QImage>

// Picture and OK button of the About window, drawn at `scale` image
// pixels per window pixel (1 or 2).
namespace velmora::art::about_window_art {

QImage background(int scale);
QImage okButton(bool lit, int scale);

} // namespace velmora::art::about_window_art
