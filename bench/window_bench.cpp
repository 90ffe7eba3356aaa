// Rename in the window against the engine pass alone in the same kind of
// process (Qt loaded, the window shown), on the platform QT_QPA_PLATFORM names
// (offscreen unless set). Prints one key=value line like velmora_bench's run.
//
//   velmora_window_bench run window-rename|engine-pass DIR
//
// window-rename: the folder box gets DIR, the pointer moves onto RenameIn so
// that RenameAc lights, then RenameAc is clicked through the window handle
// (hit-tested like a real pointer). Timed from just before the click to the
// end of the event batch in which the list was first painted; on X, after one
// more round trip to the server, so the list's pixels have reached it. The
// list is checked after the clock stops. handled_ns is the time to the end of
// the click handler, which empties the list, sets the busy pointer and starts
// the pass on a thread of its own; the pass, the rows, the selection, the
// list's layout, its painting and the flush to the display come after it.
// engine-pass has no click: its handled_ns is 0.
#include "bench/peak_rss.h"
#include "engine/renaming_pass.h"
#include "testing/qt/window_controls.h"
#include "ui/qt/Unit1.h"
#include "ui/qt/Unit2.h"
#include "ui/qt/application.h"
#include "ui/qt/image.h"

#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#ifdef VELMORA_BENCH_XCB
#include <xcb/xcb.h>
#endif

namespace {

using velmora::qt::TAboutForm;
using velmora::qt::TMainForm;
using velmora::test::controlsOf;
using Clock = std::chrono::steady_clock;

class CountingSink final : public velmora::engine::RowSink {
public:
    void appendRow(std::string_view) override { ++rows; }
    void showList() override {}
    std::uint64_t rows = 0;
};

// Notes the first paint of one widget.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(QWidget& widget) { widget.installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

QPoint centreOf(const QWidget& control) {
    return control.mapTo(control.window(), control.rect().center());
}

int fail(const char* what) {
    std::fprintf(stderr, "velmora_window_bench: %s\n", what);
    return 1;
}

long long nanoseconds(Clock::duration took) {
    return static_cast<long long>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(took).count());
}

int print(Clock::duration took, std::uint64_t result, Clock::duration handled = {}) {
    std::printf("ns=%lld rss_kib=%ld result=%llu handled_ns=%lld\n", nanoseconds(took),
                velmora::bench::peakRssKib(), static_cast<unsigned long long>(result),
                nanoseconds(handled));
    return 0;
}

// Waits until the X server has handled every request sent so far.
void roundTripToDisplay() {
#ifdef VELMORA_BENCH_XCB
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr)
        return;
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
#endif
}

int renameInWindow(TMainForm& form, const QString& folder) {
    const auto c = controlsOf(form);
    QWindow* window = form.windowHandle();
    c.FolderEdit->setText(folder);
    QTest::mouseMove(window, centreOf(*c.RenameIn));
    if (!c.RenameAc->isVisible())
        return fail("RenameAc did not light");
    const QPoint button = centreOf(*c.RenameAc);
    QTest::mouseMove(window, button);
    if (form.childAt(button) != c.RenameAc)
        return fail("the pointer is not over RenameAc");
    PaintWatch listPainted(*c.ListView->viewport());
    // Connected after the window's own handler, so it runs when that ends.
    Clock::time_point handled{};
    QObject::connect(c.RenameAc, &velmora::qt::Image::clicked, c.RenameAc,
                     [&handled] { handled = Clock::now(); });
    // A million files on ext4 take minutes on a loaded machine; the driver
    // gives up at ten.
    bool expired = false;
    QTimer::singleShot(540'000, [&expired] { expired = true; });

    const auto start = Clock::now();
    QTest::mouseClick(window, Qt::LeftButton, {}, button);
    // Sleeps between events as the window's own loop does; the overload with
    // a time limit would drop WaitForMoreEvents and spin against the pass.
    while (!listPainted.painted && !expired)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    roundTripToDisplay();
    const auto stop = Clock::now();

    const int n = c.ListView->count();
    if (!listPainted.painted || !c.ListView->isVisible())
        return fail("the list was not shown");
    if (n <= 0 || c.ListView->caption(n - 1) != QString::number(n) ||
        c.ListView->caption(0) != QStringLiteral("1") || c.ListView->selectedRow() != n - 1 ||
        c.ListView->name(n - 1).isEmpty())
        return fail("the list is not numbered with its last row selected");
    if (c.RenameAc->isVisible())
        return fail("RenameAc still lit after the pass");
    return print(stop - start, static_cast<std::uint64_t>(n), handled - start);
}

int engineAlone(const QString& folder) {
    const std::string path = QFile::encodeName(folder).toStdString();
    CountingSink sink;
    const auto start = Clock::now();
    velmora::engine::runRenamingPass(path, true, 0, sink);
    const auto stop = Clock::now();
    return print(stop - start, sink.rows);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 4 || std::string_view(argv[1]) != "run") {
        std::fputs("usage: velmora_window_bench run window-rename|engine-pass DIR\n", stderr);
        return 2;
    }
    const std::string_view subject = argv[2];
    if (subject != "window-rename" && subject != "engine-pass")
        return fail("unknown subject");
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    velmora::qt::Application application(qtArgc, argv);
    application.setTitle(QStringLiteral("Velmora"));

    // Both subjects start from the same state: the window shown and the
    // pointer resting on its bottom-left corner, as in the UI tests.
    TMainForm form;
    TAboutForm about;
    form.setAboutForm(&about);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return fail("the window was not exposed");
    QTest::mouseMove(form.windowHandle(), QPoint(1, form.height() - 2));

    const QString folder = QFile::decodeName(argv[3]);
    return subject == "window-rename" ? renameInWindow(form, folder) : engineAlone(folder);
}
