// The program's start-up, stopped at its first frame: the same steps as
// app/Velmora.cpp's main, then the first-frame wait instead of the event loop.
// Keep it in step with app/Velmora.cpp.
#include "Unit1.h"
#include "Unit2.h"
#include "application.h"
#include "first_frame.h"

#include <QIcon>
#include <cstdio>

int main(int argc, char* argv[]) {
    ui::Application::preferPlaceableWindows();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY") &&
        !qEnvironmentVariableIsSet("WAYLAND_DISPLAY")) {
        std::fputs("velmora_first_frame: no display found\n", stderr);
        return 1;
    }
    ui::Application application(argc, argv);
    application.setTitle(QStringLiteral("Velmora"));
    application.setApplicationName(QStringLiteral("Velmora"));
    application.setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    application.setWindowIcon(QIcon(QStringLiteral(":/icons/velmora-48.png")));

    TMainForm MainForm;
    TAboutForm AboutForm;
    MainForm.setAboutForm(&AboutForm);

    velmora::bench::FirstFrame frame(MainForm);
    MainForm.show();
    frame.waitThenExit();
}
