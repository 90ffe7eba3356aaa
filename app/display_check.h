// How the program answers when it has no display to show its windows on.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <mutex>
#include <string>
#include <vector>

namespace velmora::app {

// The one line, ending in a newline, that says there is no display. It offers
// xvfb-run only where that is installed.
std::string noDisplayLine(const char* program);

// Qt meets a display it cannot open with a few warnings and then an abort.
// While one of these lives (around the construction of the application
// object), Qt's messages are held back: on that failure the program prints
// failureLine and exits with 1; otherwise they are passed on when it ends.
class QtStartupMessages {
public:
    explicit QtStartupMessages(std::string failureLine);
    ~QtStartupMessages();
    QtStartupMessages(const QtStartupMessages&) = delete;
    QtStartupMessages& operator=(const QtStartupMessages&) = delete;

private:
    struct Message {
        QtMsgType type;
        QByteArray category;
        QString text;
    };

    static void hold(QtMsgType type, const QMessageLogContext& context, const QString& text);

    static inline std::string failureLine_;
    static inline std::mutex mutex_;
    static inline std::vector<Message> messages_;
};

} // namespace velmora::app
