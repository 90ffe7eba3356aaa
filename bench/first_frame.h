// Stops a start-up program at its first frame and prints when that was.
//
// "First frame": the event batch in which any widget of the window was first
// painted has been handled. Qt paints and hands the window's pixels to the
// platform (flush) in that same batch, so the frame has left the program.
// The time printed is CLOCK_MONOTONIC, the clock the driver reads just before
// it starts the process; the driver takes the difference.
#pragma once

#include "bench/peak_rss.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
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

protected:
    // At the first paint, the rest of that event batch still runs (the
    // flush to the platform among it); the zero timer fires after it. Then
    // print and leave without tearing down, which is not part of start-up.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!painted_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == &window_) {
            painted_ = true;
            QTimer::singleShot(0, [] { printAndExit(); });
        }
        return false;
    }

private:
    [[noreturn]] static void printAndExit() {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("frame_ns=%lld rss_kib=%ld\n",
                    static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec,
                    peakRssKib());
        std::fflush(stdout);
        _exit(0);
    }

    QWidget& window_;
    bool painted_ = false;
};

} // namespace velmora::bench
