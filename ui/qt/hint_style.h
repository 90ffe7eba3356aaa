#pragma once

#include <QProxyStyle>

namespace ui {

// Hints come up after the pointer has rested half a second.
class HintStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    static constexpr int kWakeUpDelayMs = 500;
    static constexpr int kDurationMs = 2500;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ToolTip_WakeUpDelay)
            return kWakeUpDelayMs;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace ui
