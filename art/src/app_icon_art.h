#pragma once

#include <QImage>

// The application icon: a black tile with a lime "A" and an orange "a".
namespace app_icon_art {

// Transparent outside the tile. 16 px is hand-placed pixel art;
// larger sizes are drawn from the font.
QImage icon(int size);

} // namespace app_icon_art
