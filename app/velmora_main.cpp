#include "app/velmora_main.h"

#include "app/display_check.h"
#include "ui/qt/Unit1.h"
#include "ui/qt/Unit2.h"
#include "ui/qt/application.h"

#include <QCoreApplication>
#include <QIcon>
#include <QStringList>
#include <cstdio>
#include <optional>

namespace velmora::app {

int run(int argc, char* argv[], const std::function<void(qt::TMainForm&)>& beforeShow) {
    qt::Application::preferPlaceableWindows();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY") &&
        !qEnvironmentVariableIsSet("WAYLAND_DISPLAY")) {
        std::fputs(noDisplayLine(argv[0]).c_str(), stderr);
        return 1;
    }
    // Desktops pair the window with its launcher by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Velmora"));
    std::optional<QtStartupMessages> startup(std::in_place, noDisplayLine(argv[0]));
    qt::Application application(argc, argv);
    startup.reset();
    application.setTitle(QStringLiteral("Velmora"));
    application.setApplicationName(QStringLiteral("Velmora"));
    application.setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/velmora-%1.png").arg(size));
    application.setWindowIcon(icon);

    qt::TMainForm MainForm;
    // Owned by the main window: one taskbar entry for the program.
    qt::TAboutForm AboutForm(&MainForm);
    MainForm.setAboutForm(&AboutForm);

    // A folder to start on, as a file manager's "Open With" gives it.
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 2) {
        std::fputs("velmora: give at most one folder\n", stderr);
        return 2;
    }
    if (arguments.size() == 2)
        MainForm.openFolder(arguments[1]);

    if (beforeShow)
        beforeShow(MainForm);
    MainForm.show();
    return application.run();
}

} // namespace velmora::app
