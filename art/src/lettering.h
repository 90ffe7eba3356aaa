#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QString>

class QPainter;

// Text helpers. Fonts and places are given in window pixels; the text is
// set with the font enlarged by the painter's scale and placed on whole
// pixels of the image, so the hinted glyph stems stay sharp at every
// scale instead of being resampled. The painter may scale and translate,
// but not rotate.
namespace velmora::art::lettering {

QFont skinFont(int pixelSize, int letterSpacing = 0);

// The same face at `scale` times its size and letter spacing.
QFont scaledFont(const QFont& font, int scale);

// Advance width without the spacing added after the last letter.
int inkWidth(const QFont& font, const QString& text);

// Caps centred in the box by their cap height, not the line height.
void drawCentredCaps(QPainter& painter, const QRectF& box, const QString& text, const QFont& font,
                     QColor colour);

// Caps with their left end at origin.x() and baseline at origin.y().
void drawCaps(QPainter& painter, QPoint origin, const QString& text, const QFont& font,
              QColor colour);

// Caps whose ink ends just before end.x(), with their baseline at end.y().
void drawCapsEndingAt(QPainter& painter, QPoint end, const QString& text, const QFont& font,
                      QColor colour);

// A tight transparent image of the caps at `scale` pixels per window
// pixel, for placing rotated text.
QImage capsImage(const QString& text, const QFont& font, QColor colour, int scale);

} // namespace velmora::art::lettering
