#include "art/src/lettering.h"
#include "art/src/main_window_art.h"
#include "art/src/palette.h"
#include "art/src/window_layout.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

namespace velmora::art::main_window_art {

namespace {

namespace place = layout::main_window;

// The grey chrome: side band, top strip sweeping down into the title
// band, and the thin frame on the right and bottom.
QPainterPath chromeShape() {
    const int width = layout::windowSize.width();
    const int height = layout::windowSize.height();
    const qreal bandBottom = place::titleBandHeight;
    const qreal stripBottom = place::topStripHeight;
    const qreal sweepMiddle = (place::curveStartX + place::curveEndX) / 2.0;

    QPainterPath titleBand;
    titleBand.moveTo(0, 0);
    titleBand.lineTo(width, 0);
    titleBand.lineTo(width, bandBottom);
    titleBand.lineTo(place::curveEndX, bandBottom);
    // Horizontal tangents at both ends give a soft S-shaped sweep.
    titleBand.cubicTo(sweepMiddle, bandBottom, sweepMiddle, stripBottom, place::curveStartX,
                      stripBottom);
    titleBand.lineTo(0, stripBottom);
    titleBand.closeSubpath();

    QPainterPath frame;
    frame.setFillRule(Qt::WindingFill); // overlapping corners must stay filled
    frame.addRect(0, 0, place::sideBandWidth, height);
    frame.addRect(width - place::frameWidth, 0, place::frameWidth, height);
    frame.addRect(0, height - place::frameWidth, width, place::frameWidth);
    return titleBand.united(frame);
}

// Draws in image pixels: the painter must not scale.
void drawProductName(QPainter& painter, int scale) {
    const QImage caps = lettering::capsImage(QStringLiteral("VELMORA"), lettering::skinFont(11, 4),
                                             QColor(skin::lime), scale);
    // A quarter turn keeps the hinted pixels intact; reads bottom to top.
    const QImage upright = caps.transformed(QTransform().rotate(-90));
    const int left = (place::sideBandWidth * scale - upright.width()) / 2;
    const int bottomMargin = 12;
    const int bottom = layout::windowSize.height() - place::frameWidth - bottomMargin;
    painter.drawImage(left, bottom * scale - upright.height(), upright);
}

} // namespace

QImage background(int scale) {
    QImage image(layout::windowSize * scale, QImage::Format_RGB32);
    image.fill(skin::black);

    QPainter painter(&image);
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(skin::darkGrey));
    painter.drawPath(chromeShape());

    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(0, 0, layout::windowSize.width(), 1, QColor(skin::bevelLight));

    // The pictures below are already at the image's scale.
    painter.resetTransform();
    drawProductName(painter, scale);

    // Idle glyphs live in the picture so the idle buttons blend in.
    painter.drawImage(place::minimize.topLeft() * scale, minimizeButton(false, scale));
    painter.drawImage(place::close.topLeft() * scale, closeButton(false, scale));
    return image;
}

} // namespace velmora::art::main_window_art
