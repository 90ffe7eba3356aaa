// The skin's look for every standard part: the palette of the bitmaps,
// classic sunken edges, no focus rings, and scroll bars in the skin's greys.
// Hints keep their own colours and come up after the pointer has rested half
// a second.
#pragma once

#include <QColor>
#include <QPalette>
#include <QProxyStyle>

class QStyleOptionSlider;

namespace velmora::qt {

namespace skin {
inline const QColor kBlack{0, 0, 0};
inline const QColor kDarkGrey{65, 65, 65};
inline const QColor kMidGrey{128, 128, 128};
inline const QColor kWhite{255, 255, 255};
inline const QColor kYellowGreen{198, 255, 0};
inline const QColor kOrange{255, 186, 0};
} // namespace skin

class SkinStyle : public QProxyStyle {
    Q_OBJECT
public:
    static constexpr int kWakeUpDelayMs = 500;
    static constexpr int kDurationMs = 2500;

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
