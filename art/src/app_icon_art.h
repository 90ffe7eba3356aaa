#pragma once

#include <QImage>

class QPainter;

// The application icon: a black tile with a lime "A" and an orange "a".
namespace velmora::art::app_icon_art {

// Transparent outside the tile. 16 px is hand-placed pixel art;
// larger sizes are drawn from the font.
QImage icon(int size);

// The drawn icon in a size x size area, its letters as outlines so a
// vector copy needs no fonts where it is shown.
void drawScalable(QPainter& painter, int size);

} // namespace velmora::art::app_icon_art
