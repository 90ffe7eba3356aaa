#pragma once

#include <QImage>

// Background and image buttons of the main window.
namespace main_window_art {

QImage background();

QImage closeButton(bool lit);
QImage minimizeButton(bool lit);
QImage findButton(bool lit);
QImage renameButton(bool lit);
QImage aboutButton(bool lit);
QImage upperCaseTab(bool selected);
QImage lowerCaseTab(bool selected);

} // namespace main_window_art
