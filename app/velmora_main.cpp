#include "velmora_main.h"

#include "ui/qt/Unit1.h"
#include "ui/qt/Unit2.h"
#include "ui/qt/application.h"

#include <QIcon>
#include <cstdio>

int velmoraMain(int argc, char* argv[], const std::function<void(TMainForm&)>& beforeShow) {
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
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/velmora-%1.png").arg(size));
    application.setWindowIcon(icon);

    TMainForm MainForm;
    TAboutForm AboutForm;
    MainForm.setAboutForm(&AboutForm);

    if (beforeShow)
        beforeShow(MainForm);
    MainForm.show();
    return application.run();
}
