/*
 * Turns fonts and places given in window pixels into image pixels, then paints with the painter's
 * transform switched off. The drawing functions enlarge the font with scaledFont, work out a
 * whole-pixel origin and hand both to drawInImagePixels. Widths are measured on the enlarged font,
 * because hinted advances need not grow exactly with the scale.
 */
#include "art/src/lettering.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace velmora::art::lettering {

namespace {

// Reads the horizontal scale only and rounds it to a whole number, so the painter must scale both
// axes alike and by an integer.
int painterScale(const QPainter& painter) {
    return qRound(painter.worldTransform().m11());
}

int roundToPixel(qreal coordinate) {
    return static_cast<int>(std::lround(coordinate));
}

QPoint toImagePixel(const QPainter& painter, QPointF windowPoint) {
    const QPointF mapped = painter.worldTransform().map(windowPoint);
    return {roundToPixel(mapped.x()), roundToPixel(mapped.y())};
}

// Draws with the painter's transform set aside: `origin` and `font` are
// already in image pixels.
void drawInImagePixels(QPainter& painter, QPoint origin, const QString& text, const QFont& font,
                       QColor colour) {
    // Saving first gives the caller back its transform, font and pen.
    painter.save();
    painter.resetTransform();
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(origin, text);
    painter.restore();
}

} // namespace

QFont skinFont(int pixelSize, int letterSpacing) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(pixelSize);
    font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setKerning(false);
    return font;
}

// The font must have its size set in pixels, as skinFont does, because pixelSize() returns -1 for
// a font sized in points. At scale 2, 11 pixels with spacing 4 become 22 with spacing 8.
QFont scaledFont(const QFont& font, int scale) {
    QFont scaled(font);
    scaled.setPixelSize(font.pixelSize() * scale);
    scaled.setLetterSpacing(QFont::AbsoluteSpacing, font.letterSpacing() * scale);
    return scaled;
}

// Qt adds the spacing after every letter, so one is taken off; text must hold at least one letter.
int inkWidth(const QFont& font, const QString& text) {
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(text) - qRound(font.letterSpacing());
}

void drawCaps(QPainter& painter, QPoint origin, const QString& text, const QFont& font,
              QColor colour) {
    drawInImagePixels(painter, toImagePixel(painter, origin), text,
                      scaledFont(font, painterScale(painter)), colour);
}

void drawCapsEndingAt(QPainter& painter, QPoint end, const QString& text, const QFont& font,
                      QColor colour) {
    const QFont imageFont = scaledFont(font, painterScale(painter));
    const QPoint imageEnd = toImagePixel(painter, end);
    drawInImagePixels(painter, {imageEnd.x() - inkWidth(imageFont, text), imageEnd.y()}, text,
                      imageFont, colour);
}

void drawCentredCaps(QPainter& painter, const QRectF& box, const QString& text, const QFont& font,
                     QColor colour) {
    const QFont imageFont = scaledFont(font, painterScale(painter));
    const QFontMetrics metrics(imageFont);
    const QPointF centre = painter.worldTransform().map(box.center());
    // Rounding comes last, after the halves are applied, so each coordinate is rounded once. As y
    // grows downwards, the baseline lies half a cap height below the centre: centre 20 with cap
    // height 15 gives 27.5, so 28.
    const int left = roundToPixel(centre.x() - inkWidth(imageFont, text) / 2.0);
    const int baseline = roundToPixel(centre.y() + metrics.capHeight() / 2.0);
    drawInImagePixels(painter, {left, baseline}, text, imageFont, colour);
}

QImage capsImage(const QString& text, const QFont& font, QColor colour, int scale) {
    const QFont imageFont = scaledFont(font, scale);
    const QFontMetrics metrics(imageFont);
    // The image is just one cap height tall with the baseline on its bottom edge, so anything
    // reaching below the baseline is cut off.
    QImage image(inkWidth(imageFont, text), metrics.capHeight(),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawInImagePixels(painter, {0, metrics.capHeight()}, text, imageFont, colour);
    return image;
}

} // namespace velmora::art::lettering
