// Progress on the program's taskbar button, where the desktop shows one: the
// launcher entry signal on the session bus, which KDE Plasma, Ubuntu's dock
// and Dash to Dock read. Without a session bus nothing is shown.
#pragma once

#include <cstddef>

namespace velmora::qt {

// done of total; a total of 0 takes the progress away.
void showTaskbarProgress(std::size_t done, std::size_t total);

} // namespace velmora::qt
