/*
 * Prepares the answer to a failed display start and delivers it if Qt gives up. noDisplayLine
 * builds the text, QtStartupMessages stores it, and hold, installed as Qt's message handler,
 * either queues a message or prints the text and ends the process. The handler is a plain function
 * pointer that carries no object, so the state is static and only one instance may live at a time.
 */
#include "app/display_check.h"

#include <QStandardPaths>
#include <cstdio>
#include <cstdlib>

namespace velmora::app {

namespace {

std::string quotedVariable(const char* name) {
    return '"' + qgetenv(name).toStdString() + '"';
}

} // namespace

std::string noDisplayLine(const char* program) {
    std::string line = "velmora: ";
    // The first variable that is set wins: with DISPLAY as :5 and WAYLAND_DISPLAY also set, only
    // ":5" is named.
    if (qEnvironmentVariableIsSet("DISPLAY"))
        line += "cannot open display " + quotedVariable("DISPLAY");
    else if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        line += "cannot open display " + quotedVariable("WAYLAND_DISPLAY");
    else if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        line += "cannot open a window on " + quotedVariable("QT_QPA_PLATFORM");
    else
        line += "no display (DISPLAY is not set)";
    line += "; start it from a desktop session";
    if (!QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty())
        line += std::string(", or without one: xvfb-run -a ") + program;
    return line + '\n';
}

QtStartupMessages::QtStartupMessages(std::string failureLine) {
    failureLine_ = std::move(failureLine);
    qInstallMessageHandler(&hold);
}

QtStartupMessages::~QtStartupMessages() {
    // Must come first: with hold still installed, the messages replayed below would return to it
    // and wait on the mutex locked here.
    qInstallMessageHandler(nullptr);
    const std::lock_guard lock(mutex_);
    for (const Message& message : messages_) {
        const QMessageLogger logger(nullptr, 0, nullptr, message.category.constData());
        if (message.type == QtDebugMsg)
            logger.debug("%s", qUtf8Printable(message.text));
        else if (message.type == QtInfoMsg)
            logger.info("%s", qUtf8Printable(message.text));
        else if (message.type == QtWarningMsg)
            logger.warning("%s", qUtf8Printable(message.text));
        else
            logger.critical("%s", qUtf8Printable(message.text));
    }
    messages_.clear();
}

void QtStartupMessages::hold(QtMsgType type, const QMessageLogContext& context,
                             const QString& text) {
    if (type == QtFatalMsg) {
        std::fputs(failureLine_.c_str(), stderr);
        // Runs no destructors, so the queued messages are dropped and only failureLine_ appears.
        std::_Exit(1);
    }
    const std::lock_guard lock(mutex_);
    messages_.push_back({type, QByteArray(context.category), text});
}

} // namespace velmora::app
