#include "art/src/canvas.h"
#include "art/src/lettering.h"
#include "art/src/main_window_art.h"
#include "art/src/palette.h"
#include "art/src/window_layout.h"

#include <QLinearGradient>
#include <QPainterPath>

#include <array>
#include <span>
#include <stdexcept>
#include <string_view>

namespace velmora::art::main_window_art {

namespace {

namespace place = layout::main_window;

constexpr QRgb frameGrey = skin::midGrey;

// Top left of the 7x7 window glyphs, centred in their 15x15 buttons.
constexpr QPoint glyphOrigin{4, 4};

QRgb glyphColour(bool lit) {
    return lit ? skin::lime : skin::midGrey;
}

// Stroke centred on pixel centres so straight runs stay one pixel wide.
QRectF strokeBox(QRect rect) {
    return QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
}

void strokeOutline(QPainter& painter, const QPainterPath& outline) {
    painter.setPen(QPen(QColor(frameGrey), 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
}

QImage captionPill(QRect pillPlace, QRect imagePlace, const QString& caption, bool lit, int scale) {
    Canvas canvas(imagePlace, skin::black, scale);
    QPainter& painter = canvas.painter();

    const QRectF box = strokeBox(pillPlace);
    QPainterPath outline;
    outline.addRoundedRect(box, box.height() / 2, box.height() / 2);
    strokeOutline(painter, outline);

    lettering::drawCentredCaps(painter, pillPlace, caption, lettering::skinFont(10, 2),
                               lit ? skin::lime : skin::white);
    return canvas.finish();
}

// UP and LO share one pill split by a slanted seam; each half is cut
// from the same drawing so the seam matches whichever states are shown.
QPainterPath casePill() {
    const QRect whole = place::upperCase.united(place::lowerCase);
    const QRectF box = strokeBox(whole);
    const qreal seamX = place::lowerCase.left();
    const qreal seamLean = 3.0;

    QPainterPath outline;
    outline.addRoundedRect(box, box.height() / 2, box.height() / 2);
    outline.moveTo(seamX + seamLean, box.top());
    outline.lineTo(seamX - seamLean, box.bottom());
    return outline;
}

QImage caseTab(QRect tabPlace, qreal captionCentreX, const QString& caption, bool selected,
               int scale) {
    Canvas canvas(tabPlace, skin::black, scale);
    QPainter& painter = canvas.painter();
    strokeOutline(painter, casePill());

    const QRectF captionBox(captionCentreX - 20, tabPlace.top(), 40, tabPlace.height());
    lettering::drawCentredCaps(painter, captionBox, caption, lettering::skinFont(10, 1),
                               selected ? skin::orange : skin::white);
    return canvas.finish();
}

// A question mark cut from the font outline, lifted off the black by
// a darker edge below and right.
QPainterPath questionMark(QRect area) {
    QFont font = lettering::skinFont(64);
    QPainterPath glyph;
    glyph.addText(0, 0, font, QStringLiteral("?"));

    const QRectF ink = glyph.boundingRect();
    const QRectF target = QRectF(area).adjusted(9, 5, -10, -6);
    const qreal scale = qMin(target.width() / ink.width(), target.height() / ink.height());
    QTransform fit;
    fit.translate(target.center().x(), target.center().y());
    fit.scale(scale, scale);
    fit.translate(-ink.center().x(), -ink.center().y());
    return fit.map(glyph);
}

} // namespace

QImage closeButton(bool lit, int scale) {
    // A pixel staircase stays sharper than an antialiased line at this
    // size, so each scale has its own, with arms of the same weight.
    // clang-format off
    static constexpr std::array<std::string_view, 7> cross{
        "#.....#",
        "##...##",
        ".##.##.",
        "..###..",
        ".##.##.",
        "##...##",
        "#.....#",
    };
    static constexpr std::array<std::string_view, 14> doubleCross{
        "#............#",
        "##..........##",
        "###........###",
        "####......####",
        ".####....####.",
        "..####..####..",
        "...########...",
        "...########...",
        "..####..####..",
        ".####....####.",
        "####......####",
        "###........###",
        "##..........##",
        "#............#",
    };
    // clang-format on
    using Glyph = std::span<const std::string_view>;
    const Glyph glyph = scale == 1 ? Glyph(cross) : Glyph(doubleCross);
    if (int(glyph.size()) != 7 * scale)
        throw std::invalid_argument("no close glyph drawn for this scale");

    QImage image(place::close.size() * scale, QImage::Format_RGB32);
    image.fill(skin::darkGrey);
    const QPoint origin = glyphOrigin * scale;
    for (int row = 0; row < int(glyph.size()); ++row)
        for (int column = 0; column < int(glyph[row].size()); ++column)
            if (glyph[row][column] == '#')
                image.setPixel(origin.x() + column, origin.y() + row, glyphColour(lit));
    return image;
}

QImage minimizeButton(bool lit, int scale) {
    // Sits on the same baseline and width as the close cross.
    QImage image(place::minimize.size() * scale, QImage::Format_RGB32);
    image.fill(skin::darkGrey);
    QPainter painter(&image);
    painter.scale(scale, scale);
    painter.fillRect(QRect(glyphOrigin + QPoint(0, 5), QSize(7, 2)), QColor(glyphColour(lit)));
    return image;
}

QImage findButton(bool lit, int scale) {
    return captionPill(place::find, place::find, QStringLiteral("FIND \u2019EM"), lit, scale);
}

QImage renameButton(bool lit, int scale) {
    // The lit image is one row taller; the extra row stays background.
    return captionPill(place::rename, lit ? place::renameLit : place::rename,
                       QStringLiteral("RENAME"), lit, scale);
}

QImage aboutButton(bool lit, int scale) {
    Canvas canvas(place::about, skin::black, scale);
    QPainter& painter = canvas.painter();
    const QPainterPath mark = questionMark(place::about);
    painter.setPen(Qt::NoPen);

    painter.setBrush(QColor(lit ? skin::limeShade : skin::shadowGrey));
    for (const qreal depth : {1.0, 2.0})
        painter.drawPath(mark.translated(depth, depth));

    const QRectF ink = mark.boundingRect();
    QLinearGradient face(ink.topLeft(), ink.bottomRight());
    if (lit) {
        face.setColorAt(0.0, QColor(skin::limeHighlight));
        face.setColorAt(0.45, QColor(skin::lime));
        face.setColorAt(1.0, QColor(skin::lime).darker(115));
    } else {
        face.setColorAt(0.0, QColor(skin::darkGrey).lighter(125));
        face.setColorAt(1.0, QColor(skin::darkGrey));
    }
    painter.setBrush(face);
    painter.drawPath(mark);
    return canvas.finish();
}

QImage upperCaseTab(bool selected, int scale) {
    // Optical centres: the rounded end and the seam eat into each half.
    return caseTab(place::upperCase, place::upperCase.left() + 23.5, QStringLiteral("UP"), selected,
                   scale);
}

QImage lowerCaseTab(bool selected, int scale) {
    return caseTab(place::lowerCase, place::lowerCase.left() + 19.5, QStringLiteral("LO"), selected,
                   scale);
}

} // namespace velmora::art::main_window_art
