#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

// Text helpers. Captions are placed on whole pixels so the hinted
// glyph stems stay sharp at the skin's small sizes.
namespace lettering {

QFont skinFont(int pixelSize, int letterSpacing = 0);

// Advance width without the spacing added after the last letter.
int inkWidth(const QFont& font, const QString& text);

// Caps centred in the box by their cap height, not the line height.
void drawCentredCaps(QPainter& painter, const QRectF& box, const QString& text,
                     const QFont& font, QColor colour);

// Caps with their left end at origin.x() and baseline at origin.y().
void drawCaps(QPainter& painter, QPoint origin, const QString& text, const QFont& font,
              QColor colour);

// A tight transparent image of the caps, for placing rotated text.
QImage capsImage(const QString& text, const QFont& font, QColor colour);

} // namespace lettering
