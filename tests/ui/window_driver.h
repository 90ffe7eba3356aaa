// Pointer input through the window handle, so that events go to the topmost
// visible control under the point, as a real pointer's do.
#pragma once

#include <QTest>
#include <QWidget>
#include <QWindow>

namespace velmora::test {

inline void showAndWait(QWidget& window) {
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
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
