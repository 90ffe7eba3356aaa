// The floor for start-up: a plain frameless 320x200 Qt window, the size of
// the program's main window, stopped at its first frame like the program.
//
//   velmora_bare_window          nothing drawn but the background
//   velmora_bare_window text     one line of text too: a reference for what
//                                a first text costs (font set-up, shaping)
#include "bench/first_frame.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

int main(int argc, char* argv[]) {
    const bool withText = argc > 1 && std::strcmp(argv[argc - 1], "text") == 0;
    QApplication application(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setFixedSize(320, 200);
    if (withText) {
        auto* label = new QLabel(QStringLiteral("Velmora"), &window);
        label->move(10, 10);
    }
    velmora::bench::FirstFrame frame(window);
    window.show();
    return application.exec();
}
