#include "lettering.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace lettering {

QFont skinFont(int pixelSize, int letterSpacing)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(pixelSize);
    font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setKerning(false);
    return font;
}

int inkWidth(const QFont& font, const QString& text)
{
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(text) - qRound(font.letterSpacing());
}

void drawCaps(QPainter& painter, QPoint origin, const QString& text, const QFont& font,
              QColor colour)
{
    painter.save();
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(origin, text);
    painter.restore();
}

void drawCentredCaps(QPainter& painter, const QRectF& box, const QString& text,
                     const QFont& font, QColor colour)
{
    const QFontMetrics metrics(font);
    const int left = static_cast<int>(std::lround(box.center().x() - inkWidth(font, text) / 2.0));
    const int baseline =
        static_cast<int>(std::lround(box.center().y() + metrics.capHeight() / 2.0));
    drawCaps(painter, {left, baseline}, text, font, colour);
}

QImage capsImage(const QString& text, const QFont& font, QColor colour)
{
    const QFontMetrics metrics(font);
    QImage image(inkWidth(font, text), metrics.capHeight(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawCaps(painter, {0, metrics.capHeight()}, text, font, colour);
    return image;
}

} // namespace lettering
