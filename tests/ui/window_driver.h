// Pointer input through the window handle, so that events go to the topmost
// visible control under the point, as a real pointer's do.
#pragma once

#include <QTest>
#include <QWidget>
#include <QWindow>

namespace velmora::test {

// Shows the window and rests the pointer on its bottom-left corner: a move to
// where the pointer already is would deliver nothing. False when the window
// never came up; check it with QVERIFY at the call, so that the test stops.
[[nodiscard]] inline bool showAndWait(QWidget& window) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    QTest::mouseMove(window.windowHandle(), QPoint(1, window.height() - 2));
    return true;
}

// The centre of a control, in its window's coordinates.
inline QPoint centreOf(const QWidget& control) {
    return control.mapTo(control.window(), control.rect().center());
}

inline void pointAt(QWidget& window, QPoint position) {
    QTest::mouseMove(window.windowHandle(), position);
}

inline void clickAt(QWidget& window, QPoint position) {
    QTest::mouseMove(window.windowHandle(), position);
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, position);
}

// Which control a pointer at this place reaches.
inline QWidget* controlAt(QWidget& window, QPoint position) {
    return window.childAt(position);
}

} // namespace velmora::test
