// Velmora: changes the letter case of every file name in a folder.
#include "Unit1.h"
#include "Unit2.h"
#include "application.h"

#include <QIcon>
#include <cstdio>

int main(int argc, char* argv[]) {
    ui::Application::preferPlaceableWindows();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY") &&
        !qEnvironmentVariableIsSet("WAYLAND_DISPLAY")) {
        std::fputs("velmora: no display found; to run without one: xvfb-run -a velmora\n", stderr);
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

    MainForm.show();
    return application.run();
}
