// Stops a start-up program at its first frame and prints when that was.
//
// "First frame": the event batch in which any widget of the window was first
// painted has been handled. Qt paints and hands the window's pixels to the
// platform (flush) in that same batch, so the frame has left the program.
// The time printed is CLOCK_MONOTONIC, the clock the driver reads just before
// it starts the process; the driver takes the difference.
#pragma once

#include "peak_rss.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace velmora::bench {

class FirstFrame final : public QObject {
public:
    // Before show(): a platform may expose and paint the window at once.
    explicit FirstFrame(QWidget& window) : window_(window) {
        QCoreApplication::instance()->installEventFilter(this);
    }

    // Runs the event loop, as exec() would, until the first frame; then
    // prints and leaves without tearing down (not part of start-up).
    [[noreturn]] void waitThenExit() {
        while (!painted_)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("frame_ns=%lld rss_kib=%ld\n",
                    static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec,
                    peakRssKib());
        std::fflush(stdout);
        _exit(0);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == &window_)
            painted_ = true;
        return false;
    }

private:
    QWidget& window_;
    bool painted_ = false;
};

} // namespace velmora::bench
