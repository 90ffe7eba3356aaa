/*
 * Makes the application icon by two routes: 16 px is looked up pixel by pixel in a grid of
 * letters, other sizes are painted. drawnIconLayout does the measuring for the painted ones, and
 * both drawnIcon and drawScalable work from its result, the first into an image of its own and the
 * second onto the caller's painter with the letters as filled outlines.
 */
#include "art/src/app_icon_art.h"

#include "art/src/lettering.h"
#include "art/src/palette.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <string_view>
#include <tuple>

namespace velmora::art::app_icon_art {

namespace {

// Downscaled letters turn to mush at 16 px, so each pixel is chosen:
// g lime, o orange, h and p their half-lit edges, k black,
// d dark grey rim, . transparent.
constexpr std::array<std::string_view, 16> smallIconPixels{
    "..dkkkkkkkkkkd..", ".dkkkkkkkkkkkkd.", "dkkkkkkkkkkkkkkd", "kkkkggkkkkkkkkkk",
    "kkkhgghkkkkkkkkk", "kkkggggkkkkkkkkk", "kkhghhghkkkkkkkk", "kkggkkggkkpooopk",
    "kkggkkggkkkkkook", "khghkkhghkpooook", "kggggggggkookook", "kggkkkkggkookook",
    "kggkkkkggkpooook", "dkkkkkkkkkkkkkkd", ".dkkkkkkkkkkkkd.", "..dkkkkkkkkkkd..",
};

// A letter outside the known codes turns transparent, just as the grid's dots do.
QRgb pixelColour(char code) {
    switch (code) {
    case 'g':
        return skin::lime;
    case 'o':
        return skin::orange;
    case 'h':
        return qRgb(99, 128, 0);
    case 'p':
        return qRgb(128, 93, 0);
    case 'k':
        return skin::black;
    case 'd':
        return skin::darkGrey;
    default:
        return qRgba(0, 0, 0, 0);
    }
}

QImage smallIcon() {
    QImage image(16, 16, QImage::Format_ARGB32);
    // Rows of the grid are y and letters within a row are x. Each row must hold 16 letters, as
    // string_view's index is not checked.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            image.setPixel(x, y, pixelColour(smallIconPixels[y][x]));
    return image;
}

// Where the tile and letters of a drawn icon go; shared by the pixel
// and the vector copies so they match.
struct DrawnIcon {
    QRectF tile;
    qreal corner;
    qreal rimWidth;
    QFont font;
    // Points on the baseline where the text starts, not corners of the ink.
    QPoint upperOrigin;
    QPoint lowerOrigin;
};

const QString upperLetter = QStringLiteral("A");
const QString lowerLetter = QStringLiteral("a");

DrawnIcon drawnIconLayout(int size) {
    // The rim keeps its share of the tile as the icon grows, on whole pixels.
    const int rimWidth = qMax(1, size / 48);
    // A stroke lies half on each side of its path, so an inset of half the rim keeps it inside the
    // tile: size 256 gives rim 5, inset 2.5 and a stroke from 0 to 5.
    const qreal inset = rimWidth / 2.0;

    const QFont font = lettering::skinFont(qRound(size * 0.54));
    const QFontMetrics metrics(font);
    const QRect upperInk = metrics.tightBoundingRect(upperLetter);
    const QRect lowerInk = metrics.tightBoundingRect(lowerLetter);
    const int gap = qMax(1, size / 16);
    const int inkWidth = upperInk.width() + gap + lowerInk.width();

    // Centres the ink of both letters as one group; left() is subtracted because ink may start
    // beside the origin. At size 64, ink 30 and 20 wide with a gap of 4 makes 54, so the "A"
    // covers 5 to 35 and the "a" 39 to 59.
    const int upperLeft = (size - inkWidth) / 2 - upperInk.left();
    const int lowerLeft = (size - inkWidth) / 2 + upperInk.width() + gap - lowerInk.left();
    const int baseline = (size + upperInk.height()) / 2;

    return {QRectF(0, 0, size, size).adjusted(inset, inset, -inset, -inset),
            size * 0.17,
            qreal(rimWidth),
            font,
            {upperLeft, baseline},
            {lowerLeft, baseline}};
}

void drawTile(QPainter& painter, const DrawnIcon& layout) {
    painter.setPen(QPen(QColor(skin::darkGrey), layout.rimWidth));
    painter.setBrush(QColor(skin::black));
    painter.drawRoundedRect(layout.tile, layout.corner, layout.corner);
}

QImage drawnIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the corners outside the tile need this clearing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    const DrawnIcon layout = drawnIconLayout(size);
    drawTile(painter, layout);
    lettering::drawCaps(painter, layout.upperOrigin, upperLetter, layout.font, QColor(skin::lime));
    lettering::drawCaps(painter, layout.lowerOrigin, lowerLetter, layout.font,
                        QColor(skin::orange));
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

QImage icon(int size) {
    return size == 16 ? smallIcon() : drawnIcon(size);
}

void drawScalable(QPainter& painter, int size) {
    painter.setRenderHint(QPainter::Antialiasing);
    const DrawnIcon layout = drawnIconLayout(size);
    drawTile(painter, layout);

    // drawTile leaves its rim pen set, which would outline the letters in grey.
    painter.setPen(Qt::NoPen);
    for (const auto& [letter, origin, colour] :
         {std::tuple{upperLetter, layout.upperOrigin, skin::lime},
          std::tuple{lowerLetter, layout.lowerOrigin, skin::orange}}) {
        QPainterPath outline;
        outline.addText(origin, layout.font, letter);
        painter.setBrush(QColor(colour));
        painter.drawPath(outline);
    }
}

} // namespace velmora::art::app_icon_art
