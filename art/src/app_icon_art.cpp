#include "app_icon_art.h"

#include "lettering.h"
#include "palette.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <string_view>

namespace app_icon_art {

namespace {

// Downscaled letters turn to mush at 16 px, so each pixel is chosen:
// g lime, o orange, h and p their half-lit edges, k black,
// d dark grey rim, . transparent.
constexpr std::array<std::string_view, 16> smallIconPixels{
    "..dkkkkkkkkkkd..",
    ".dkkkkkkkkkkkkd.",
    "dkkkkkkkkkkkkkkd",
    "kkkkggkkkkkkkkkk",
    "kkkhgghkkkkkkkkk",
    "kkkggggkkkkkkkkk",
    "kkhghhghkkkkkkkk",
    "kkggkkggkkpooopk",
    "kkggkkggkkkkkook",
    "khghkkhghkpooook",
    "kggggggggkookook",
    "kggkkkkggkookook",
    "kggkkkkggkpooook",
    "dkkkkkkkkkkkkkkd",
    ".dkkkkkkkkkkkkd.",
    "..dkkkkkkkkkkd..",
};

QRgb pixelColour(char code)
{
    switch (code) {
    case 'g': return skin::lime;
    case 'o': return skin::orange;
    case 'h': return qRgb(99, 128, 0);
    case 'p': return qRgb(128, 93, 0);
    case 'k': return skin::black;
    case 'd': return skin::darkGrey;
    default: return qRgba(0, 0, 0, 0);
    }
}

QImage smallIcon()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            image.setPixel(x, y, pixelColour(smallIconPixels[y][x]));
    return image;
}

QImage drawnIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    const QRectF tile = QRectF(0, 0, size, size).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal corner = size * 0.17;
    painter.setPen(QPen(QColor(skin::darkGrey), 1.0));
    painter.setBrush(QColor(skin::black));
    painter.drawRoundedRect(tile, corner, corner);

    const QFont font = lettering::skinFont(qRound(size * 0.54));
    const QFontMetrics metrics(font);
    const QString upper = QStringLiteral("A");
    const QString lower = QStringLiteral("a");
    const QRect upperInk = metrics.tightBoundingRect(upper);
    const QRect lowerInk = metrics.tightBoundingRect(lower);
    const int gap = qMax(1, size / 16);
    const int inkWidth = upperInk.width() + gap + lowerInk.width();

    const int upperLeft = (size - inkWidth) / 2 - upperInk.left();
    const int lowerLeft = (size - inkWidth) / 2 + upperInk.width() + gap - lowerInk.left();
    const int baseline = (size + upperInk.height()) / 2;

    lettering::drawCaps(painter, {upperLeft, baseline}, upper, font, QColor(skin::lime));
    lettering::drawCaps(painter, {lowerLeft, baseline}, lower, font, QColor(skin::orange));
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

QImage icon(int size)
{
    return size == 16 ? smallIcon() : drawnIcon(size);
}

} // namespace app_icon_art
