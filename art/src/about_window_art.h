#pragma once

#include <QImage>

// Picture and OK button of the About window.
namespace about_window_art {

QImage background();
QImage okButton(bool lit);

} // namespace about_window_art
