/*
 * Checks the main window as it stands when opened, and what happens when a click handler throws.
 * The layout test takes one row per control and compares its place, visibility, cursor and hint,
 * then shows all the controls to find which one is on top. The tests make their own TMainForm,
 * apart from the centring test, which needs no window. The two exception tests share the
 * application object: the first installs a reporter and takes it out again, and the second relies
 * on there being none.
 */
#include "testing/qt/window_controls.h"
#include "tests/ui/test_main.h"
#include "tests/ui/window_driver.h"
#include "ui/qt/Unit1.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <stdexcept>

using namespace velmora::test;
using namespace velmora::qt;

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void controlTable_data();
    void controlTable();
    void windowIsFramelessAndFixed();
    void centring_data();
    void centring();
    void startState();
    void listIsAReadOnlyReport();
    void folderBoxKeepsItsTextUnselectedWhenTabbedInto();
    void escapedExceptionReachesReporter();
    void escapedExceptionShowsErrorBox();
};

void MainWindowTest::controlTable_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<Qt::CursorShape>("cursor");
    QTest::addColumn<QString>("hint");

    const auto arrow = Qt::ArrowCursor;
    const auto hand = Qt::PointingHandCursor;
    struct Row {
        const char* name;
        QRect geometry;
        bool visible;
        Qt::CursorShape cursor;
        const char* hint;
    };
    // Visibility is that of the freshly opened window: the idle "In" images show and their "Ac"
    // partners are hidden, except LOac, because lower case is chosen at the start. Hints belong to
    // the lit command images alone.
    const Row rows[] = {
        {"MainImage", {0, 0, 320, 200}, true, arrow, ""},
        {"CloseIn", {302, 2, 15, 15}, true, arrow, ""},
        {"CloseAc", {302, 2, 15, 15}, false, hand, "Close Velmora"},
        {"MinimizeIn", {284, 2, 15, 15}, true, arrow, ""},
        {"MinimizeAc", {284, 2, 15, 15}, false, hand, "Minimize Velmora"},
        {"RenameIn", {29, 49, 85, 21}, true, arrow, ""},
        {"RenameAc", {29, 49, 85, 22}, false, hand, "Rename files in selected folder"},
        {"AboutIn", {49, 135, 45, 52}, true, arrow, ""},
        {"AboutAc", {49, 135, 45, 52}, false, hand, "About Velmora"},
        {"FindIn", {29, 22, 85, 21}, true, arrow, ""},
        {"FindAc", {29, 22, 85, 21}, false, hand, "Find files to rename"},
        {"EMail", {125, 3, 156, 13}, true, arrow, ""},
        {"UPin", {29, 76, 43, 21}, true, hand, ""},
        {"UPac", {29, 76, 43, 21}, false, arrow, ""},
        {"LOin", {72, 76, 42, 21}, true, hand, ""},
        {"LOac", {72, 76, 42, 21}, true, arrow, ""},
        {"FolderEdit", {126, 23, 189, 18}, true, Qt::IBeamCursor, ""},
        {"ListView", {126, 48, 189, 145}, false, arrow, ""},
    };
    for (const Row& row : rows)
        QTest::newRow(row.name) << row.name << row.geometry << row.visible << row.cursor
                                << row.hint;
}

void MainWindowTest::controlTable() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(bool, visible);
    QFETCH(Qt::CursorShape, cursor);
    QFETCH(QString, hint);

    TMainForm form;
    QVERIFY(showAndWait(form));
    auto* control = form.findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(control->isVisible(), visible);
    QCOMPARE(control->cursor().shape(), cursor);
    QCOMPARE(control->toolTip(), hint);

    // Stacking: with every control shown, a pointer at a control's centre
    // reaches it unless a control made later covers that point.
    const QList<QWidget*> all = form.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* other : all)
        other->show();
    const QPoint centre = centreOf(*control);
    QWidget* expected = control;
    // Siblings stack in the order they were made, so the last match in this list is the topmost.
    // MainImage's centre, near (160, 100), falls inside ListView's 126 to 314 by 48 to 192, so a
    // list made after the background is expected there.
    for (QWidget* other : all) {
        if (all.indexOf(other) > all.indexOf(control) && other->geometry().contains(centre))
            expected = other;
    }
    QWidget* hit = controlAt(form, centre);
    // The hit may be a part inside a control, such as the viewport of the list, so it is traced up
    // to the form's direct child. If the form itself was hit, the walk ends at null and the
    // comparison fails.
    while (hit && hit->parentWidget() != &form)
        hit = hit->parentWidget();
    QCOMPARE(hit, expected);
}

void MainWindowTest::windowIsFramelessAndFixed() {
    TMainForm form;
    QVERIFY(showAndWait(form));
    QCOMPARE(form.size(), QSize(320, 200));
    // Equal minimum and maximum sizes are what keep the window from being resized.
    QCOMPARE(form.minimumSize(), QSize(320, 200));
    QCOMPARE(form.maximumSize(), QSize(320, 200));
    QVERIFY(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(form.windowTitle(), QStringLiteral("Velmora"));
}

void MainWindowTest::centring_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QPoint>("topLeft");
    // Half the space left over on each axis: (1024 - 320) / 2 = 352 and (768 - 200) / 2 = 284.
    QTest::newRow("xga") << QSize(1024, 768) << QPoint(352, 284);
    QTest::newRow("full-hd") << QSize(1920, 1080) << QPoint(800, 440);
    // An odd remainder is rounded down: 705 / 2 gives 352 and 569 / 2 gives 284.
    QTest::newRow("odd") << QSize(1025, 769) << QPoint(352, 284);
    // Each axis is held at zero separately. The width would give -10 and becomes 0, while the
    // height still centres at 284, so the window's top left corner stays on the screen.
    QTest::newRow("narrower-than-window") << QSize(300, 768) << QPoint(0, 284);
    QTest::newRow("smaller-than-window") << QSize(200, 100) << QPoint(0, 0);
}

void MainWindowTest::centring() {
    QFETCH(QSize, screen);
    QFETCH(QPoint, topLeft);
    QCOMPARE(velmora::qt::Form::centredPosition(screen, QSize(320, 200)), topLeft);
}

void MainWindowTest::startState() {
    TMainForm form;
    QVERIFY(showAndWait(form));
    const auto c = controlsOf(form);
    QCOMPARE(QApplication::focusWidget(), c.FolderEdit);
    QVERIFY(c.FolderEdit->text().isEmpty());
    QVERIFY(c.LOac->isVisible());
    QVERIFY(!c.UPac->isVisible());
    QVERIFY(!c.ListView->isVisible());
    QVERIFY(form.lowerMode());
    QCOMPARE(form.foundCount(), 0);
    // The eight characters include the blank after the colon.
    QCOMPARE(c.EMail->text().left(8), QStringLiteral("mailto: "));
    QVERIFY(c.EMail->text().endsWith(QStringLiteral("@example.org")));
}

void MainWindowTest::listIsAReadOnlyReport() {
    TMainForm form;
    const auto& list = *controlsOf(form).ListView;
    QVERIFY(list.horizontalHeader()->isHidden());
    QVERIFY(list.verticalHeader()->isHidden());
    QCOMPARE(list.columnWidth(0), 30);
    QCOMPARE(list.editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(list.selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(list.selectionBehavior(), QAbstractItemView::SelectRows);
    QVERIFY(!list.tabKeyNavigation());
    const QPalette colours = list.palette();
    // With both colours equal, the selected row does not stand out while the window is inactive.
    QCOMPARE(colours.color(QPalette::Inactive, QPalette::Highlight),
             colours.color(QPalette::Inactive, QPalette::Base));
}

void MainWindowTest::folderBoxKeepsItsTextUnselectedWhenTabbedInto() {
    TMainForm form;
    QVERIFY(showAndWait(form));
    auto& edit = *controlsOf(form).FolderEdit;
    edit.setText(QStringLiteral("/srv/site"));
    // The box already has the focus when the window opens, and setting it again would send no
    // focus event. Dropping it first makes the next line a real tab into the box, at which a plain
    // QLineEdit selects its whole text.
    edit.clearFocus();
    edit.setFocus(Qt::TabFocusReason);
    QVERIFY(edit.hasFocus());
    QVERIFY(!edit.hasSelectedText());
}

// Throws from a click handler by way of an image's click signal.
static void throwOnClick(TMainForm& form) {
    // This handler is added to those the form connected itself, and Qt calls slots in the order of
    // connection. The form's own response to the click therefore comes before the throw.
    QObject::connect(controlsOf(form).UPin, &velmora::qt::Image::clicked, &form,
                     [] { throw std::runtime_error("disk on fire"); });
}

void MainWindowTest::escapedExceptionReachesReporter() {
    auto* app = velmora::qt::Application::instance();
    QVERIFY(app != nullptr); // the test main runs on the program's own application
    QStringList reported;
    // The reporter holds a reference to the local list, so it must be removed before this function
    // returns.
    app->setExceptionReporter([&](const QString& message) { reported << message; });
    TMainForm form;
    QVERIFY(showAndWait(form));
    throwOnClick(form);
    clickAt(form, centreOf(*controlsOf(form).UPin));
    QCOMPARE(reported, QStringList{QStringLiteral("disk on fire")});
    // The program goes on: the click's own handler ran and later clicks work.
    QVERIFY(controlsOf(form).UPac->isVisible());
    clickAt(form, centreOf(*controlsOf(form).LOin));
    QVERIFY(controlsOf(form).LOac->isVisible());
    // An empty reporter brings back the error box, which the next test depends on.
    app->setExceptionReporter({});
}

void MainWindowTest::escapedExceptionShowsErrorBox() {
    TMainForm form;
    QVERIFY(showAndWait(form));
    throwOnClick(form);
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The error box is modal and can hold up clickAt() until it is dismissed, so the timer must be
    // running before the click. It is declared after the variables its callback writes to and is
    // therefore destroyed before them.
    QTimer closer;
    closer.setInterval(20);
    connect(&closer, &QTimer::timeout, [&] {
        // Until the box is open there is no active modal widget, the cast gives null, and the
        // timer simply tries again 20 ms later. The texts are read before accept() closes the box.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            box->accept();
        }
    });
    closer.start();
    clickAt(form, centreOf(*controlsOf(form).UPin));
    QTRY_COMPARE(text, QStringLiteral("disk on fire"));
    QCOMPARE(title, QStringLiteral("Velmora"));
    QCOMPARE(icon, QMessageBox::Critical);
    QVERIFY(form.isVisible());
}

VELMORA_UI_TEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
