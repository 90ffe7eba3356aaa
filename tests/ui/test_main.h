#pragma once

#include "ui/qt/application.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// A test main on the program's own application object, offscreen. The
// passes' records go to a state folder of the test's own, not the user's.
#define VELMORA_UI_TEST_MAIN(TestClass)                                                            \
    int main(int argc, char* argv[]) {                                                             \
        qputenv("QT_QPA_PLATFORM", "offscreen");                                                   \
        const QTemporaryDir state;                                                                 \
        if (!state.isValid())                                                                      \
            qFatal("no state folder for the test");                                                \
        qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));                                \
        velmora::qt::Application app(argc, argv);                                                  \
        app.setTitle(QStringLiteral("Velmora"));                                                   \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
