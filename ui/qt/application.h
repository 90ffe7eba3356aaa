// The application object: title, the windows' event loop, and a last-resort
// handler for exceptions that escape an event handler.
#pragma once

#include <QApplication>
#include <QString>
#include <functional>

namespace velmora::qt {

class Application : public QApplication {
    Q_OBJECT
public:
    using ExceptionReporter = std::function<void(const QString& message)>;

    // Call before constructing the application: where an X display is at
    // hand and no platform was chosen, use it, since a Wayland compositor
    // does not let a window centre itself.
    static void preferPlaceableWindows();

    Application(int& argc, char** argv);

    void setTitle(const QString& title);
    QString title() const { return title_; }

    // Replaces the message box that reports an escaped exception.
    void setExceptionReporter(ExceptionReporter reporter) { reporter_ = std::move(reporter); }

    // Both work on any QApplication, so windows can be tested without this one.
    static void minimize();
    static void terminate();
    int run();

    bool notify(QObject* receiver, QEvent* event) override;

    // The running Application; null where the program runs on a plain
    // QApplication (as the windows' tests may) or none.
    static Application* instance() {
        return qobject_cast<Application*>(QCoreApplication::instance());
    }

private:
    void report(const QString& message);

    QString title_;
    ExceptionReporter reporter_;
};

// The skin's style and palette, hint timing, and the fonts that the windows
// were drawn for; used by the application and by tests that build windows on
// a bare QApplication.
void applyLookAndFeel(QApplication& app);

} // namespace velmora::qt
