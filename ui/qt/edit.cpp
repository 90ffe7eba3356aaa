/*
 * Hands focus events to QLineEdit, but with autoSelect off replaces a keyboard reason with a
 * neutral one, so that tabbing in does not select the text.
 */
#include "ui/qt/edit.h"

#include <QFocusEvent>

namespace velmora::qt {

void Edit::focusInEvent(QFocusEvent* event) {
    // QLineEdit selects everything when focus comes by the keyboard.
    const Qt::FocusReason reason = event->reason();
    const bool byKeyboard = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                            reason == Qt::ShortcutFocusReason;
    if (autoSelect_ || !byKeyboard) {
        QLineEdit::focusInEvent(event);
        return;
    }
    QFocusEvent plain(event->type(), Qt::OtherFocusReason);
    QLineEdit::focusInEvent(&plain);
}

} // namespace velmora::qt
