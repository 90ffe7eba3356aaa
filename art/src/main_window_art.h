#pragma once

#include <QImage>

// Background and image buttons of the main window, drawn at `scale`
// image pixels per window pixel (1 or 2).
namespace velmora::art::main_window_art {

QImage background(int scale);

QImage closeButton(bool lit, int scale);
QImage minimizeButton(bool lit, int scale);
QImage findButton(bool lit, int scale);
QImage renameButton(bool lit, int scale);
QImage aboutButton(bool lit, int scale);
QImage upperCaseTab(bool selected, int scale);
QImage lowerCaseTab(bool selected, int scale);

} // namespace velmora::art::main_window_art
