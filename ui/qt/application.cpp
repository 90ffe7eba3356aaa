#include "ui/qt/application.h"

#include "ui/qt/form.h"
#include "ui/qt/hint_style.h"

#include <QFont>
#include <QMessageBox>
#include <QWidget>
#include <exception>

namespace ui {

void Application::preferPlaceableWindows() {
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return;
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") && qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

void applyLookAndFeel(QApplication& app) {
    app.setStyle(new HintStyle(app.style()->name()));
    // The windows ask for these faces by name; where they are missing, use
    // legible faces that every set-up installs, so the look is the same. A
    // substitute is only tried after the face itself. The narrow bitmap face
    // was the narrower one, so it gets the condensed cut.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("DejaVu Sans Condensed"),
                                QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitution(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    applyLookAndFeel(*this);
    setQuitOnLastWindowClosed(false);
}

void Application::setTitle(const QString& title) {
    setApplicationDisplayName(title);
}

void Application::minimize() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<Form*>(window) && window->isVisible())
            window->showMinimized();
    }
}

void Application::terminate() { QCoreApplication::quit(); }

int Application::run() { return exec(); }

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        report(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        report(QStringLiteral("Unknown error"));
    }
    return false;
}

void Application::report(const QString& message) {
    if (reporter_) {
        reporter_(message);
        return;
    }
    QMessageBox::critical(activeWindow(), title(), message);
}

} // namespace ui
