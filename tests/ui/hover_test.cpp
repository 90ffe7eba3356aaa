// Hover lighting, the window commands and the case selector, driven by
// pointer paths through the window handle.
#include "testing/qt/window_controls.h"
#include "tests/ui/test_main.h"
#include "tests/ui/window_driver.h"
#include "ui/qt/Unit1.h"
#include "ui/qt/Unit2.h"

#include <QEventLoop>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QTimer>
#include <QToolTip>

#include <functional>

using namespace velmora::test;
using namespace velmora::qt;

namespace {
// The order matters: paths() gathers the visible images in this sequence and compares whole lists,
// so an expected list in paths_data() must follow it too, as in {"CloseAc", "FindAc", "LOac"}. A
// new lit image needs an entry here, or its lighting goes unnoticed.
const QStringList kLitImages{"CloseAc", "MinimizeAc", "FindAc", "RenameAc",
                             "AboutAc", "UPac",       "LOac"};
}

// QtTest runs the private slots as tests. paths() runs once for each row of paths_data() and
// builds new windows each time, so no lit image or selector state passes from one row to the next.
class HoverTest : public QObject {
    Q_OBJECT
private slots:
    void paths_data();
    void paths();
    void closeEndsTheProgram();
    void aboutWindow();
    void activation();
    void hints();
};

// A step is a verb, then a space and an argument where the verb takes one. The steps run in order
// on one window, and the lit images and the mode are compared only after the last step.
void HoverTest::paths_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("lit");
    QTest::addColumn<bool>("lowerMode");

    const QStringList start{"LOac"};
    // Lower mode is the default because the window starts in it, so only the rows that end on UPac
    // have to pass false.
    auto row = [](const char* tag, QStringList steps, QStringList lit, bool lower = true) {
        QTest::newRow(tag) << steps << lit << lower;
    };
    row("start", {}, start);
    row("hover/find-lights", {"move FindIn"}, {"FindAc", "LOac"});
    row("hover/background-clears", {"move FindIn", "move MainImage"}, start);
    row("hover/lit-stays-while-resting", {"move FindIn", "move FindIn", "move FindAc"},
        {"FindAc", "LOac"});
    // The "type x" step has to come before the move to RenameIn, since that button stays dark
    // while the folder box is empty.
    row("hover/every-button-then-background",
        {"move CloseIn", "move FindIn", "move AboutIn", "type x", "move RenameIn",
         "move MinimizeIn", "move MainImage"},
        start);
    row("neighbour/minimize-to-close", {"move MinimizeIn", "move CloseIn"}, {"CloseAc", "LOac"});
    row("neighbour/close-to-minimize", {"move CloseIn", "move MinimizeIn"}, {"MinimizeAc", "LOac"});
    row("neighbour/find-to-rename", {"type /tmp", "move FindIn", "move RenameIn"},
        {"RenameAc", "LOac"});
    row("neighbour/rename-to-find", {"type /tmp", "move RenameIn", "move FindIn"},
        {"FindAc", "LOac"});
    // Lighting one button puts out only its partner: Close pairs with Minimize, and Find with
    // Rename. About has no partner, so going from Find to About leaves both lit.
    row("neighbour/none-for-about", {"move FindIn", "move AboutIn"}, {"FindAc", "AboutAc", "LOac"});
    row("neighbour/not-across-pairs", {"move CloseIn", "move FindIn"},
        {"CloseAc", "FindAc", "LOac"});
    // Rename puts out Find even when the empty box keeps Rename itself dark, so the result is the
    // start state and not a lit FindAc.
    row("rename/empty-box-lights-nothing-and-clears-find", {"move FindIn", "move RenameIn"}, start);
    // The first move lights RenameAc and the background clears it. After the box is emptied the
    // second move must light nothing, which fails if the earlier text is remembered.
    row("rename/box-read-on-every-move",
        {"type /tmp", "move RenameIn", "move MainImage", "clear", "move RenameIn"}, start);
    row("rename/lights-with-text", {"type /tmp", "move RenameIn"}, {"RenameAc", "LOac"});
    row("cover/email-keeps-lit", {"move FindIn", "move EMail"}, {"FindAc", "LOac"});
    row("cover/folder-box-keeps-lit", {"move CloseIn", "move FolderEdit"}, {"CloseAc", "LOac"});
    // The list starts hidden, and a hidden widget gets no pointer events. Without "showlist" the
    // move would land on the background and clear AboutAc.
    row("cover/list-keeps-lit", {"showlist", "move AboutIn", "move ListView"}, {"AboutAc", "LOac"});
    row("minimize/then-restore-is-idle", {"move MinimizeIn", "click MinimizeAc", "restore"}, start);
    row("minimize/idle-click-does-nothing", {"click MinimizeIn"}, start);
    row("selector/up", {"click UPin"}, {"UPac"}, false);
    row("selector/up-twice", {"click UPin", "click UPin"}, {"UPac"}, false);
    row("selector/up-then-lo", {"click UPin", "click LOin"}, {"LOac"}, true);
    row("selector/lo-chosen-click-does-nothing", {"click LOin"}, start, true);
    row("selector/moves-do-nothing", {"move UPin", "move LOin", "move MainImage"}, start, true);
    row("selector/independent-of-hover", {"move FindIn", "click UPin"}, {"FindAc", "UPac"}, false);
    // Moving to the background after About closes puts out AboutAc, so UPac alone remains. The
    // choice of case must outlast both the other window and the clearing.
    row("selector/survives-about",
        {"click UPin", "move AboutIn", "click AboutAc", "ok", "move MainImage"}, {"UPac"}, false);
    row("about/click-leaves-about-lit", {"move AboutIn", "click AboutAc"}, {"AboutAc", "LOac"});
}

void HoverTest::paths() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, lit);
    QFETCH(bool, lowerMode);

    TMainForm form;
    TAboutForm about;
    form.setAboutForm(&about);
    QVERIFY(showAndWait(form));
    const auto c = controlsOf(form);

    for (const QString& step : steps) {
        // For "type /tmp" this gives "type" and the next line gives "/tmp". A lone verb such as
        // "ok" leaves the argument empty.
        const QString verb = step.section(' ', 0, 0);
        const QString argument = step.section(' ', 1);
        if (verb == "move" || verb == "click") {
            // Controls are found by object name. The check stops a misspelt name in the table
            // here, before centreOf() dereferences the pointer.
            auto* control = form.findChild<QWidget*>(argument);
            QVERIFY2(control, qPrintable(argument));
            // The target only supplies a position; the topmost control there gets the event. A
            // second "move FindIn" can therefore land on the lit FindAc that now covers it.
            if (verb == "move")
                pointAt(form, centreOf(*control));
            else
                clickAt(form, centreOf(*control));
        } else if (verb == "type") {
            // The text is set directly, without key or pointer events, so what is lit at this
            // moment stays as it was.
            c.FolderEdit->setText(argument);
        } else if (verb == "clear") {
            c.FolderEdit->clear();
        } else if (verb == "showlist") {
            c.ListView->show();
        } else if (verb == "restore") {
            form.showNormal();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
        } else if (verb == "ok") {
            // This verb needs an earlier click on AboutAc in the same row, because the click on
            // OKac is only possible once the About window is on screen.
            QVERIFY(QTest::qWaitForWindowExposed(&about));
            clickAt(about, centreOf(*controlsOf(about).OKac));
            QVERIFY(!about.isVisible());
        } else {
            // An unknown verb fails the row, so a typing error in the table cannot pass as a step
            // that changed nothing.
            QFAIL(qPrintable("unknown step " + step));
        }
    }

    QStringList visible;
    for (const QString& name : kLitImages) {
        if (form.findChild<QWidget*>(name)->isVisible())
            visible << name;
    }
    QCOMPARE(visible, lit);
    QCOMPARE(form.lowerMode(), lowerMode);
}

void HoverTest::closeEndsTheProgram() {
    TMainForm form;
    TAboutForm about; // a shown About window must not keep the program alive
    form.setAboutForm(&about);
    QVERIFY(showAndWait(form));
    about.show();
    QSignalSpy quitting(qApp, &QCoreApplication::aboutToQuit);
    // exec() blocks, so the pointer steps are queued to run inside its event loop. Closing the
    // window before the loop had started could not end it. The move comes first to light CloseAc,
    // which then takes the click.
    QTimer::singleShot(0, [&] {
        pointAt(form, centreOf(*controlsOf(form).CloseIn));
        clickAt(form, centreOf(*controlsOf(form).CloseAc));
    });
    QCOMPARE(qApp->exec(), 0);
    QVERIFY(!form.isVisible());
    QVERIFY(!controlsOf(form).CloseAc->isVisible());
}

void HoverTest::aboutWindow() {
    TMainForm form;
    TAboutForm about;
    form.setAboutForm(&about);
    QVERIFY(showAndWait(form));
    const auto a = controlsOf(about);

    // The second round reopens the same TAboutForm object after it was hidden, so its state has to
    // be right on reuse as well as on first showing.
    for (int opening = 0; opening < 2; ++opening) {
        pointAt(form, centreOf(*controlsOf(form).AboutIn));
        clickAt(form, centreOf(*controlsOf(form).AboutAc));
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        // Activation comes from the window system some time after the window is exposed, so it is
        // polled for. The focus check below relies on it, as focusWidget() belongs to the active
        // window.
        QTRY_COMPARE(QApplication::activeWindow(), &about);
        QVERIFY(a.OKac->isVisible()); // lit at every opening
        QCOMPARE(QApplication::focusWidget(), a.Memo);
        QCOMPARE(about.geometry(), form.geometry()); // covers the main window exactly

        pointAt(about, centreOf(*a.Image1));
        QVERIFY(!a.OKac->isVisible());
        pointAt(about, centreOf(*a.OKin));
        QVERIFY(a.OKac->isVisible());
        // Modeless: the main window still reacts meanwhile.
        clickAt(form, centreOf(*controlsOf(form).UPin));
        QVERIFY(controlsOf(form).UPac->isVisible());
        // Puts the selector back to LOac. Otherwise UPac would still be visible in the second
        // round and the check above would hold without the click having done anything.
        clickAt(form, centreOf(*controlsOf(form).LOin));

        clickAt(about, centreOf(*a.OKac));
        QVERIFY(!about.isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), &form);
    }

    // The comparison is exact, including the blanks at the ends of lines and the two empty lines
    // between paragraphs.
    QCOMPARE(a.Memo->toPlainText().split('\n'),
             (QStringList{"Velmora is simple program ", "that will come handy to any ",
                          "web designer.", "", "Velmora allows You to ",
                          "rename multiple files to ", "uppercase or lowercase with ",
                          "just a single click.", "", "No more headaches about ", "filenames."}));
    QVERIFY(a.Memo->isReadOnly());
    QCOMPARE(a.Memo->palette().color(QPalette::Base), QColor(Qt::black));
    QCOMPARE(a.Memo->palette().color(QPalette::Text), QColor(128, 128, 128));
    QCOMPARE(about.size(), QSize(320, 200));
    QVERIFY(about.windowFlags().testFlag(Qt::FramelessWindowHint));
}

void HoverTest::activation() {
    TMainForm form;
    TAboutForm about;
    form.setAboutForm(&about);
    // The spy has to exist before the window is shown, or the first activation would be missed and
    // each later count would be one short.
    QSignalSpy activations(&form, &velmora::qt::Form::activated);
    QVERIFY(showAndWait(form));
    QTRY_COMPARE(activations.count(), 1); // first opening

    // Leaves the mode different from its starting value, so an activation that set it back to
    // lower case would be caught by the lowerMode() check further down.
    clickAt(form, centreOf(*controlsOf(form).UPin)); // LowerMode now false
    pointAt(form, centreOf(*controlsOf(form).AboutIn));
    clickAt(form, centreOf(*controlsOf(form).AboutAc));
    QTRY_COMPARE(QApplication::activeWindow(), &about);
    form.activateWindow(); // back to the main window while About shows
    QTRY_COMPARE(activations.count(), 2);
    about.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &about);
    clickAt(about, centreOf(*controlsOf(about).OKac)); // hiding About hands focus back
    QTRY_COMPARE(activations.count(), 3);
    QVERIFY(!form.lowerMode()); // later activations leave it alone

    // A dialog of the program coming and going is no activation.
    QWidget dialog(&form, Qt::Dialog);
    dialog.show();
    dialog.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &dialog);
    dialog.hide();
    form.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &form);
    // Proving that nothing happens takes a real wait: a QTRY_COMPARE on 3 would succeed at once,
    // before a late fourth signal could arrive.
    QTest::qWait(50);
    QCOMPARE(activations.count(), 3);
}

// What the hint shows at moments set by precise timers, not read off a clock.
// Qt fires due timers in the order of their deadlines, however late it gets to
// them, so on a slow machine each check still sees what the hint's own timers
// (500 ms to come up and 2500 ms to stay, each up to 5% early or late) had
// done by its moment.
void HoverTest::hints() {
    TMainForm form;
    QVERIFY(showAndWait(form));
    const auto c = controlsOf(form);
    // The timings below are worked out from these two values, so a change in either fails here and
    // not as a puzzling mismatch later.
    QCOMPARE(c.FindAc->toolTipDuration(), 2500);
    QCOMPARE(form.style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 500);

    const auto hint = [] { return QToolTip::isVisible() ? QToolTip::text() : QString("none"); };
    // Only sets the timer up; the caller starts it at the moment the interval is to count from.
    // The callbacks capture locals by reference, so those must live until the loop ends.
    const auto checkAt = [](QTimer& check, int msec, std::function<void()> what) {
        check.setSingleShot(true);
        check.setTimerType(Qt::PreciseTimer);
        check.setInterval(msec);
        QObject::connect(&check, &QTimer::timeout, what);
    };

    // One move lights the image; its hint follows that move. The checks
    // before it comes up and while it stays are timed from before the move,
    // the others from moments the hint had already come up by.
    QStringList seen(4);
    QEventLoop loop;
    QTimer early, late, staying, gone;
    // 400 ms lies before the earliest showing, 500 less 5%, or 475 ms. Since "staying" starts
    // while the hint is still down, its 2300 ms end before the shortest stay of 2375 ms can.
    checkAt(early, 400, [&] {
        seen[0] = hint();
        staying.start();
    });
    // 700 ms lies past the latest showing, 525 ms. "gone" starts with the hint already up, so its
    // 2700 ms outlast the longest stay of 2625 ms.
    checkAt(late, 700, [&] {
        seen[1] = hint();
        gone.start();
    });
    checkAt(staying, 2300, [&] { seen[2] = hint(); });
    checkAt(gone, 2700, [&] {
        seen[3] = hint();
        loop.quit();
    });
    early.start();
    pointAt(form, centreOf(*c.FindIn));
    late.start();
    loop.exec();
    const QString text = QStringLiteral("Find files to rename");
    QCOMPARE(seen, (QStringList{"none", text, text, "none"}));

    // Idle images have no hint.
    pointAt(form, centreOf(*c.MainImage));
    QTimer idle;
    QString idleHint;
    checkAt(idle, 700, [&] {
        idleHint = hint();
        loop.quit();
    });
    // The folder box is empty, so this move lights no image. The check at 700 ms comes after the
    // moment a hint would have appeared.
    pointAt(form, centreOf(*c.RenameIn));
    idle.start();
    loop.exec();
    QCOMPARE(idleHint, QStringLiteral("none"));
}

VELMORA_UI_TEST_MAIN(HoverTest)
#include "hover_test.moc"
