#pragma once

#include "ui/qt/application.h"

#include <QTest>

// A test main on the program's own application object, offscreen.
#define VELMORA_UI_TEST_MAIN(TestClass)                                                            \
    int main(int argc, char* argv[]) {                                                             \
        qputenv("QT_QPA_PLATFORM", "offscreen");                                                   \
        velmora::qt::Application app(argc, argv);                                                  \
        app.setTitle(QStringLiteral("Velmora"));                                                   \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
