/*
 * Prepares the platform, style and fonts, then runs the event loop. Qt reads the platform variable
 * while the QApplication is being built, so preferPlaceableWindows has to run before the
 * constructor. Events delivered afterwards pass through notify, which turns an escaped exception
 * into a report and lets the loop go on.
 */
#include "ui/qt/application.h"

#include "forms/skin_facts.h"
#include "ui/qt/form.h"
#include "ui/qt/skin_style.h"

#include <QFont>
#include <QMessageBox>
#include <QToolTip>
#include <QWidget>
#include <exception>
#include <string_view>

namespace velmora::qt {

void Application::preferPlaceableWindows() {
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return;
    // Both displays must be present: forcing xcb with no X display would keep the program from
    // starting.
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") && qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

void applyLookAndFeel(QApplication& app) {
    // The application takes ownership of the style, so nothing here deletes it.
    auto* skin = new SkinStyle;
    app.setStyle(skin);
    app.setPalette(skin->standardPalette());
    // The windows ask for their faces by name; Qt tries a substitute only
    // after the face itself.
    const auto text = [](std::string_view face) {
        return QString::fromLatin1(face.data(), static_cast<qsizetype>(face.size()));
    };
    for (const forms::skin::FontStandIns& entry : forms::skin::kFontStandIns) {
        QStringList standIns{text(entry.first)};
        if (!entry.second.empty())
            standIns << text(entry.second);
        QFont::insertSubstitutions(text(entry.face), standIns);
    }
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    applyLookAndFeel(*this);
    // Windows hide and reappear, so the loop ends through terminate, which the main form's close
    // event calls.
    setQuitOnLastWindowClosed(false);
}

void Application::setTitle(const QString& title) {
    // Not the display name: Qt would append that to every other window's
    // title, the folder dialog's among them.
    title_ = title;
}

void Application::minimize() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<Form*>(window) && window->isVisible())
            window->showMinimized();
    }
}

void Application::terminate() {
    QCoreApplication::quit();
}

int Application::run() {
    return exec();
}

bool Application::notify(QObject* receiver, QEvent* event) {
    if (event->type() == QEvent::Show && receiver->isWidgetType() &&
        static_cast<QWidget*>(receiver)->isModal())
        QToolTip::hideText(); // a hint never shows over a modal dialog
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        report(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        report(QStringLiteral("Unknown error"));
    }
    // After an exception the event counts as not handled.
    return false;
}

void Application::report(const QString& message) {
    if (reporter_) {
        reporter_(message);
        return;
    }
    QMessageBox::critical(activeWindow(), title(), message);
}

} // namespace velmora::qt
