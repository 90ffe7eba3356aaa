// The skin's look for every standard part: the palette of the bitmaps,
// classic sunken edges, no focus rings, and scroll bars in the skin's greys.
// Hints keep their own colours and come up after the pointer has rested half
// a second.
#pragma once

#include "forms/skin_facts.h"

#include <QColor>
#include <QPalette>
#include <QProxyStyle>

class QStyleOptionSlider;

namespace velmora::qt {

// A colour of the skin's palette, as Qt's.
inline QColor toQColor(forms::skin::Rgb colour) {
    return QColor(colour.red, colour.green, colour.blue);
}

class SkinStyle : public QProxyStyle {
    Q_OBJECT
public:
    SkinStyle();

    QPalette standardPalette() const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override;

private:
    void drawScrollBar(const QStyleOptionSlider& bar, QPainter* painter,
                       const QWidget* widget) const;
};

} // namespace velmora::qt
