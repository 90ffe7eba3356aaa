/*
 * Draws standard Qt widgets in the skin's colours by overriding a few answers and paint calls of a
 * Fusion proxy style, and hands whatever it does not handle to that base. The palette comes from
 * standardPalette(), and the edges are painted with the palette of the style option, so a widget's
 * own palette shows there. Scroll bars instead take their greys straight from the skin's
 * constants. The style keeps no state of its own, and the painter is saved and restored around the
 * edge and scroll bar drawing.
 */
#include "ui/qt/skin_style.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QPainter>
#include <QPolygon>
#include <QStyleOption>
#include <algorithm>
#include <qdrawutil.h>

namespace velmora::qt {

namespace {

// A two-pixel edge, darker above and left, lighter below and right; in the
// skin's palette: dark grey and mid grey outside, black and dark grey inside.
void drawEdge(QPainter* painter, const QRect& rect, const QPalette& colours, bool sunken) {
    // Saved because the render hint would otherwise stay changed for whatever the caller paints
    // next; with antialiasing on, one-pixel lines can blur across two pixels.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    qDrawWinPanel(painter, rect, colours, sunken);
    painter->restore();
}

// Looks at the direct parent only. Without a widget or a parent the owner is null, both casts give
// null and the answer is false, so the field is drawn as a free-standing one.
bool drawnByOwner(const QWidget* lineEdit) {
    // The edit fields of combo and spin boxes are drawn with their box.
    const QWidget* owner = lineEdit ? lineEdit->parentWidget() : nullptr;
    return qobject_cast<const QComboBox*>(owner) || qobject_cast<const QAbstractSpinBox*>(owner);
}

// Builds a triangle around the button's centre, sized by the button's width whatever the
// direction. A button 17 pixels wide gives h = 4: the down arrow's base runs from 4 left to 4
// right of the centre, 2 above it, and its tip lies 3 below.
void drawArrow(QPainter* painter, const QRect& button, Qt::ArrowType direction,
               const QColor& colour) {
    const QPoint c = button.center();
    const int h = std::max(2, button.width() / 4); // half the arrow's base
    QPolygon arrow;
    switch (direction) {
    case Qt::UpArrow:
        arrow << QPoint(c.x() - h, c.y() + h / 2) << QPoint(c.x() + h, c.y() + h / 2)
              << QPoint(c.x(), c.y() - h / 2 - 1);
        break;
    case Qt::DownArrow:
        arrow << QPoint(c.x() - h, c.y() - h / 2) << QPoint(c.x() + h, c.y() - h / 2)
              << QPoint(c.x(), c.y() + h / 2 + 1);
        break;
    case Qt::LeftArrow:
        arrow << QPoint(c.x() + h / 2, c.y() - h) << QPoint(c.x() + h / 2, c.y() + h)
              << QPoint(c.x() - h / 2 - 1, c.y());
        break;
    default:
        arrow << QPoint(c.x() - h / 2, c.y() - h) << QPoint(c.x() - h / 2, c.y() + h)
              << QPoint(c.x() + h / 2 + 1, c.y());
        break;
    }
    // The outline takes the arrow's colour too: drawScrollBar() comes here with a black pen still
    // set.
    painter->setPen(colour);
    painter->setBrush(colour);
    painter->drawPolygon(arrow);
}

} // namespace

SkinStyle::SkinStyle() : QProxyStyle(QStringLiteral("Fusion")) {}

QPalette SkinStyle::standardPalette() const {
    using namespace forms::skin;
    // Hints keep the base palette's tooltip colours.
    QPalette colours = QProxyStyle::standardPalette();
    // Without a group, setColor() writes the active, inactive and disabled colours alike.
    const auto set = [&](QPalette::ColorRole role, Rgb colour) {
        colours.setColor(role, toQColor(colour));
    };
    set(QPalette::Window, kBlack);
    set(QPalette::WindowText, kWhite);
    set(QPalette::Base, kBlack);
    set(QPalette::AlternateBase, kDarkGrey);
    set(QPalette::Text, kWhite);
    set(QPalette::PlaceholderText, kMidGrey);
    set(QPalette::Button, kDarkGrey);
    set(QPalette::ButtonText, kWhite);
    set(QPalette::BrightText, kOrange);
    set(QPalette::Light, kMidGrey);
    set(QPalette::Midlight, kDarkGrey);
    set(QPalette::Mid, kDarkGrey);
    set(QPalette::Dark, kDarkGrey);
    set(QPalette::Shadow, kBlack);
    set(QPalette::Highlight, kDarkGrey);
    set(QPalette::HighlightedText, kYellowGreen);
    set(QPalette::Link, kYellowGreen);
    set(QPalette::LinkVisited, kOrange);
    // After the calls above, which would overwrite these disabled colours again.
    for (QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText})
        colours.setColor(QPalette::Disabled, role, toQColor(kMidGrey));
    return colours;
}

int SkinStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returnData) const {
    switch (hint) {
    case SH_ToolTip_WakeUpDelay:
        return forms::skin::kHintWakeUpMs;
    case SH_ItemView_ShowDecorationSelected:
        return 1; // a selected row is lit across its full width
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

int SkinStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                           const QWidget* widget) const {
    // The width drawEdge() paints: frames reserve these two pixels so that the contents do not run
    // into the edge.
    if (metric == PM_DefaultFrameWidth)
        return 2;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

void SkinStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                              QPainter* painter, const QWidget* widget) const {
    switch (element) {
    case PE_FrameFocusRect:
        // A list shows its focus by its selected row alone. An item view
        // draws a cell's focus frame without naming itself as the widget.
        if (qobject_cast<const QAbstractItemView*>(widget) ||
            qobject_cast<const QAbstractItemView*>(option->styleObject))
            return;
        break;
    case PE_PanelLineEdit:
        // Left to the base style, so that the field gets no sunken edge of its own inside the box.
        if (drawnByOwner(widget))
            break;
        painter->fillRect(option->rect, option->palette.brush(QPalette::Base));
        // A line width of 0 means an edit without a frame: it gets the background alone.
        if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
            frame && frame->lineWidth > 0)
            drawEdge(painter, option->rect, option->palette, true);
        return;
    case PE_FrameLineEdit:
        drawEdge(painter, option->rect, option->palette, true);
        return;
    case PE_Frame:
        // A frame that is neither sunken nor raised goes to the base style.
        if (option->state & (State_Sunken | State_Raised)) {
            drawEdge(painter, option->rect, option->palette, option->state & State_Sunken);
            return;
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void SkinStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                   QPainter* painter, const QWidget* widget) const {
    if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        bar && control == CC_ScrollBar) {
        drawScrollBar(*bar, painter, widget);
        return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

// Flat, like the skin's title band: a dark grey track and buttons with mid
// grey arrows, and a mid grey thumb.
void SkinStyle::drawScrollBar(const QStyleOptionSlider& bar, QPainter* painter,
                              const QWidget* widget) const {
    const QColor black = toQColor(forms::skin::kBlack);
    const QColor darkGrey = toQColor(forms::skin::kDarkGrey);
    const QColor midGrey = toQColor(forms::skin::kMidGrey);
    const bool vertical = bar.orientation == Qt::Vertical;
    // Asked through proxy(), so a style wrapped around this one can move the parts and the drawing
    // follows.
    const auto part = [&](SubControl sub) {
        return proxy()->subControlRect(CC_ScrollBar, &bar, sub, widget);
    };
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->fillRect(bar.rect, darkGrey);

    const QRect subLine = part(SC_ScrollBarSubLine);
    const QRect addLine = part(SC_ScrollBarAddLine);
    // A black line sets each button off from the track.
    painter->setPen(black);
    if (vertical) {
        painter->drawLine(subLine.bottomLeft(), subLine.bottomRight());
        painter->drawLine(addLine.topLeft(), addLine.topRight());
    } else {
        painter->drawLine(subLine.topRight(), subLine.bottomRight());
        painter->drawLine(addLine.topLeft(), addLine.bottomLeft());
    }
    // With nothing to scroll (maximum equal to minimum) the bar is drawn as a disabled one: black
    // arrows and no thumb.
    const bool enabled = bar.state & State_Enabled && bar.maximum > bar.minimum;
    const QColor glyph = enabled ? midGrey : black;
    drawArrow(painter, subLine, vertical ? Qt::UpArrow : Qt::LeftArrow, glyph);
    drawArrow(painter, addLine, vertical ? Qt::DownArrow : Qt::RightArrow, glyph);

    if (enabled) {
        // Inset by 2 across the bar and 1 along it, so the track shows around the thumb: a
        // vertical thumb of 17 by 40 is filled as 13 by 38.
        const QRect slider = part(SC_ScrollBarSlider);
        painter->fillRect(vertical ? slider.adjusted(2, 1, -2, -1) : slider.adjusted(1, 2, -1, -2),
                          midGrey);
    }
    painter->restore();
}

} // namespace velmora::qt
