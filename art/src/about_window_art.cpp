/*
 * Paints the About window's background and OK button from shapes and text. Coordinates are in
 * window pixels, and the painter's scale turns them into image pixels. background lays the orange
 * panel on black first, because the emblem and the words around it go on top of that panel.
 * okButton moves the origin of its Canvas to the button's corner, so its numbers are local to the
 * button.
 */
#include "art/src/about_window_art.h"

#include "art/src/canvas.h"
#include "art/src/lettering.h"
#include "art/src/palette.h"
#include "art/src/window_layout.h"

#include <QPainterPath>

#include <cmath>

namespace velmora::art::about_window_art {

namespace {

namespace place = layout::about_window;

constexpr QPoint emblemCentre{80, 92};
constexpr int emblemFrameSide = 92;
constexpr int emblemCircleDiameter = 78;

// One leaf of the V: an almond pointing from the V's foot to its tip.
QPainterPath leaf(QPointF foot, QPointF tip, qreal bulge) {
    const QPointF along = tip - foot;
    const QPointF across(-along.y(), along.x());
    // Brings the perpendicular to length bulge, so foot and tip must differ or this divides by
    // zero. Both control points sit that far off the axis, which puts the curve's edge at three
    // quarters of it: a bulge of 8 gives a leaf 12 wide.
    const QPointF side = across * (bulge / std::hypot(along.x(), along.y()));
    const QPointF third = along / 3.0;

    QPainterPath shape;
    shape.moveTo(foot);
    shape.cubicTo(foot + third + side, tip - third + side, tip);
    shape.cubicTo(tip - third - side, foot + third - side, foot);
    return shape;
}

void drawEmblem(QPainter& painter) {
    const QPointF centre(emblemCentre);
    const qreal half = emblemFrameSide / 2.0;

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(skin::black), 2.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // The 2 px pen straddles the rectangle, so the path runs 1 px inside the frame: it starts at x
    // = 80 - 46 + 1 = 35, and the ink covers 34 to 126, the full 92.
    painter.drawRect(QRectF(centre.x() - half + 1, centre.y() - half + 1, emblemFrameSide - 2,
                            emblemFrameSide - 2));

    const qreal radius = emblemCircleDiameter / 2.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(skin::black));
    painter.drawEllipse(centre, radius, radius);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(skin::orange), 1.0));
    painter.drawEllipse(centre, radius - 4.5, radius - 4.5);

    // The V: two leaves rising from a shared foot, a seed above them.
    const QPointF foot = centre + QPointF(0, 21);
    // Without this the ring's orange pen would outline the leaves and widen them.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(skin::orange));
    painter.drawPath(leaf(foot, centre + QPointF(-21, -19), 8.0));
    painter.drawPath(leaf(foot, centre + QPointF(21, -19), 8.0));
    painter.drawPath(leaf(centre + QPointF(0, -3), centre + QPointF(0, -24), 4.5));
}

// The words hang on the frame's edges, at y 46 and 138, so they follow emblemCentre up and down.
// Across, they centre on splitX, which the emblem does not follow.
void drawMakerLettering(QPainter& painter) {
    const qreal left = 0;
    const qreal width = place::splitX;
    const qreal frameTop = emblemCentre.y() - emblemFrameSide / 2.0;
    const qreal frameBottom = emblemCentre.y() + emblemFrameSide / 2.0;

    lettering::drawCentredCaps(painter, QRectF(left, frameTop - 26, width, 20),
                               QStringLiteral("VELMORA"), lettering::skinFont(15, 5),
                               QColor(skin::black));
    lettering::drawCentredCaps(painter, QRectF(left, frameBottom + 6, width, 16),
                               QStringLiteral("FILE TOOLS"), lettering::skinFont(10, 4),
                               QColor(skin::black));
}

void drawProductTitle(QPainter& painter) {
    const int baseline = 29;
    // QRect::right() is the last pixel inside, so the + 1 gives the true right edge: left 10 and
    // width 5 give 14, then 15.
    lettering::drawCapsEndingAt(painter, {place::memo.right() + 1, baseline},
                                QStringLiteral("VELMORA"), lettering::skinFont(18, 3),
                                QColor(skin::white));
    painter.fillRect(QRect(place::memo.left(), baseline + 5, place::memo.width(), 1),
                     QColor(skin::darkGrey));
}

} // namespace

QImage background(int scale) {
    QImage image(layout::windowSize * scale, QImage::Format_RGB32);
    image.fill(skin::black);

    QPainter painter(&image);
    painter.scale(scale, scale);
    painter.fillRect(0, 0, place::splitX, layout::windowSize.height(), QColor(skin::orange));
    painter.setRenderHint(QPainter::Antialiasing);
    drawEmblem(painter);
    drawMakerLettering(painter);
    drawProductTitle(painter);
    return image;
}

QImage okButton(bool lit, int scale) {
    Canvas canvas(place::ok, skin::orange, scale);
    QPainter& painter = canvas.painter();
    painter.translate(place::ok.topLeft());

    // The outer ring stays plain orange so the idle button melts into the picture.
    // Frame lines sit on pixel centres (1 px) or pixel edges (2 px) to stay
    // crisp; scaled by a whole number they land on pixel edges.
    const QRectF box = lit ? QRectF(3, 3, 19, 19) : QRectF(2.5, 2.5, 20, 20);
    painter.setBrush(Qt::NoBrush);
    // Both frames reach from 2 to 23. The 1 px line about 2.5 covers 2 to 3 and the 2 px line
    // about 3 covers 2 to 4, so lighting up thickens the frame inwards only.
    painter.setPen(QPen(QColor(lit ? skin::black : skin::orangeShade), lit ? 2.0 : 1.0));
    painter.drawRoundedRect(box, 3, 3);

    QPainterPath tick;
    tick.moveTo(7.5, 12.5);
    tick.lineTo(11, 16);
    tick.lineTo(17.5, 8.5);
    painter.setPen(QPen(QColor(lit ? skin::black : skin::white), 2.6, Qt::SolidLine, Qt::RoundCap,
                        Qt::RoundJoin));
    painter.drawPath(tick);
    return canvas.finish();
}

} // namespace velmora::art::about_window_art
