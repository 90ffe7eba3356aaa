// The skin on the standard parts, the About text that never scrolls, and
// hints that give way to clicks and dialogs.
#include "testing/qt/window_controls.h"
#include "tests/ui/test_main.h"
#include "tests/ui/window_driver.h"
#include "ui/qt/Unit1.h"
#include "ui/qt/Unit2.h"

#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <functional>

using namespace velmora::test;
using namespace velmora::qt;

namespace {

// Drives the main and About windows with synthetic pointer, wheel and key input, then judges them
// by grabbed pixels, scroll positions and tooltip state. Qt Test calls each slot once for every
// row that its _data partner adds, and QFETCH reads that row's values by column name. Every run
// builds a fresh window and shows it before any pointer input, which needs the window's handle.
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kDarkGrey = qRgb(65, 65, 65);
const QRgb kMidGrey = qRgb(128, 128, 128);

// Every pixel of the image inside the area and outside the hole.
QList<QPoint> pixelsOf(const QRect& area, const QRect& hole = {}) {
    // The bounds are inclusive because QRect's bottom() and right() name the last pixel inside.
    // The default hole is a null rectangle, which contains no point, so nothing is left out.
    QList<QPoint> points;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (!hole.contains(x, y))
                points << QPoint(x, y);
    return points;
}

QString describe(const QImage& image, const QList<QPoint>& points, const QSet<QRgb>& allowed) {
    for (const QPoint& p : points) {
        // Alpha is dropped for the message and put back as 255 for the lookup, since qRgb makes
        // opaque values: 0x414141 is looked up as 0xff414141. The first colour not allowed ends
        // the search, and an empty result means that all of them passed.
        const QRgb colour = image.pixel(p) & RGB_MASK;
        if (!allowed.contains(colour | ~RGB_MASK))
            return QStringLiteral("pixel %1,%2 is #%3")
                .arg(p.x())
                .arg(p.y())
                .arg(colour, 6, 16, QLatin1Char('0'));
    }
    return {};
}

bool bluish(QRgb colour) {
    // Blue must exceed the stronger of red and green by more than 25: (100, 100, 126) counts,
    // (100, 100, 125) does not, and a pure grey gives 0.
    return qBlue(colour) - std::max(qRed(colour), qGreen(colour)) > 25;
}

} // namespace

class SkinTest : public QObject {
    Q_OBJECT
private slots:
    void standardParts_data();
    void standardParts();
    void memoNeverScrolls_data();
    void memoNeverScrolls();
    void hintsGiveWay_data();
    void hintsGiveWay();
};

void SkinTest::standardParts_data() {
    QTest::addColumn<bool>("focusInList");
    QTest::addColumn<bool>("rowLit");
    QTest::newRow("focus-in-box/hovered-row-unlit") << false << false;
    QTest::newRow("focus-in-list/hovered-row-lit") << true << true;
}

void SkinTest::standardParts() {
    QFETCH(bool, focusInList);
    QFETCH(bool, rowLit);

    // A list filled past its height, through the window's own Rename.
    QTemporaryDir temp;
    for (int i = 1; i <= 30; ++i) {
        QFile file(temp.filePath(QStringLiteral("FILE%1.TXT").arg(i)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Declared after the folder, so the window is destroyed before the folder is removed.
    TMainForm form;
    QVERIFY(showAndWait(form));
    const auto c = controlsOf(form);
    c.FolderEdit->setText(temp.path());
    // Input reaches the topmost visible control at a point, so hovering RenameIn comes first:
    // RenameAc must be showing when the click arrives.
    pointAt(form, centreOf(*c.RenameIn));
    clickAt(form, centreOf(*c.RenameAc));
    QTRY_VERIFY(c.ListView->isVisible()); // the pass runs aside
    QTRY_VERIFY(c.ListView->verticalScrollBar()->isVisible());
    if (focusInList)
        c.ListView->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(),
                 focusInList ? static_cast<QWidget*>(c.ListView) : c.FolderEdit);
    // Rows count from 0, so 2 is the third. The rectangle is in the viewport's coordinates and has
    // to be mapped before it can serve as a place in the form.
    const QRect thirdRow = c.ListView->visualRect(c.ListView->model()->index(2, 1));
    pointAt(form, c.ListView->viewport()->mapTo(&form, thirdRow.center()));
    // Hovering alone selects the row. The grab waits for that, or it could show the list before
    // the selection.
    QTRY_COMPARE(c.ListView->selectedRow(), 2);

    // Format_RGB32 keeps alpha at 255, so its pixels compare directly with the qRgb constants.
    const QImage shot = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (const QPoint& p : pixelsOf(shot.rect()))
        QVERIFY2(!bluish(shot.pixel(p)), qPrintable(describe(shot, {p}, {})));

    // Both edges are two pixels of the skin's greys, darker above than below.
    const QSet<QRgb> greys{kBlack, kDarkGrey, kMidGrey};
    for (QWidget* part : {static_cast<QWidget*>(c.FolderEdit), static_cast<QWidget*>(c.ListView)}) {
        // The geometry is relative to the parent but indexes the form's image, which holds while
        // that parent starts at the form's top-left corner. Shrinking it by 2 on each side leaves
        // a ring: a 100x20 part gives 2000 - 96 * 16 = 464 pixels to check.
        const QRect outer = part->geometry();
        const QString wrong = describe(shot, pixelsOf(outer, outer.adjusted(2, 2, -2, -2)), greys);
        QVERIFY2(wrong.isEmpty(), qPrintable(part->objectName() + ": " + wrong));
        const int middle = outer.center().x();
        QCOMPARE(shot.pixel(middle, outer.top()), kDarkGrey);
        QCOMPARE(shot.pixel(middle, outer.bottom()), kMidGrey);
    }
    const QScrollBar& bar = *c.ListView->verticalScrollBar();
    // The bar is nested inside the list, so its origin is mapped to the form instead of using its
    // geometry.
    const QRect barArea(bar.mapTo(&form, QPoint(0, 0)), bar.size());
    const QString wrongBar = describe(shot, pixelsOf(barArea), greys);
    QVERIFY2(wrongBar.isEmpty(), qPrintable("scroll bar: " + wrongBar));

    // The selected row shows on dark grey across both columns, with the focus only.
    const QRect row = c.ListView->visualRect(c.ListView->model()->index(2, 0))
                          .united(thirdRow)
                          .translated(c.ListView->viewport()->mapTo(&form, QPoint(0, 0)));
    // The left corners lie in the first column and the right ones in the second, so a highlight
    // covering one column would fail.
    const QList<QPoint> ends{row.topLeft(), row.bottomLeft(), row.topRight(), row.bottomRight()};
    for (const QPoint& p : ends)
        QCOMPARE(shot.pixel(p), rowLit ? kDarkGrey : kBlack);
}

void SkinTest::memoNeverScrolls_data() {
    QTest::addColumn<QString>("how");
    // A name added here needs its own branch in the test, whose last else takes whatever is left
    // as page-down.
    for (const char* how : {"wheel/down", "key/end", "key/down", "key/page-down"})
        QTest::newRow(how) << QString(how);
}

void SkinTest::memoNeverScrolls() {
    QFETCH(QString, how);
    TAboutForm about;
    QVERIFY(showAndWait(about));
    auto& memo = *controlsOf(about).Memo;
    QWidget& view = *memo.viewport();
    QTRY_COMPARE(QApplication::focusWidget(), &memo);

    if (how == "wheel/down") {
        const QPoint at = view.rect().center();
        // An angle delta of -120 is one wheel notch downwards, and the viewport is the widget that
        // receives wheel events in a scroll area.
        for (int i = 0; i < 10; ++i) {
            QWheelEvent wheel(at, view.mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, {},
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(&view, &wheel);
        }
    } else if (how == "key/end") {
        QTest::keyClick(&memo, Qt::Key_End);
    } else if (how == "key/down") {
        // Fifteen presses outnumber the eleven blocks counted below.
        for (int i = 0; i < 15; ++i)
            QTest::keyClick(&memo, Qt::Key_Down);
    } else {
        QTest::keyClick(&memo, Qt::Key_PageDown);
    }

    QCOMPARE(memo.verticalScrollBar()->value(), 0);
    QCOMPARE(memo.horizontalScrollBar()->value(), 0);
    // Every line, from the first, lies whole inside the box.
    QTextCursor line(memo.document());
    QCOMPARE(memo.cursorForPosition(QPoint(1, 1)).blockNumber(), 0);
    for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next()) {
        // Both cursorRect and view.rect() are in viewport coordinates, so a line scrolled or cut
        // off at an edge fails the containment check.
        line.setPosition(block.position());
        const QRect place = memo.cursorRect(line);
        QVERIFY2(view.rect().contains(place), qPrintable(QStringLiteral("line %1 at %2..%3 of %4")
                                                             .arg(block.blockNumber() + 1)
                                                             .arg(place.top())
                                                             .arg(place.bottom())
                                                             .arg(view.height())));
    }
    // The loop above would also pass on a shortened text, so the count is pinned.
    QCOMPARE(memo.document()->blockCount(), 11);
    QVERIFY(memo.isReadOnly());
}

void SkinTest::hintsGiveWay_data() {
    QTest::addColumn<QString>("when");
    QTest::newRow("click/lit-image-opens-a-dialog") << "click";
    QTest::newRow("dialog/opens-while-hint-pending") << "pending";
    QTest::newRow("dialog/opens-over-a-shown-hint") << "shown";
}

void SkinTest::hintsGiveWay() {
    QFETCH(QString, when);
    TMainForm form;
    QVERIFY(showAndWait(form));
    const auto c = controlsOf(form);
    const QString hint = c.FindAc->toolTip();

    // A modal dialog stays up well past the hint's delay, watching for it.
    bool hintShowed = false;
    const auto runDialog = [&](QWidget* owner) {
        // exec() blocks in a nested event loop, in which the timer looks every 20 ms, about 60
        // times before the reject at 1200 ms. One sighting is enough, as hintShowed never goes
        // back to false.
        QDialog dialog(owner);
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&] {
            hintShowed = hintShowed || (QToolTip::isVisible() && QToolTip::text() == hint);
        });
        watch.start(20);
        QTimer::singleShot(1200, &dialog, &QDialog::reject);
        dialog.exec();
    };
    form.setFolderPicker([&](QWidget* owner, const QString&) {
        runDialog(owner);
        return QString();
    });

    // Starting on the main image makes the next move a real entry into FindIn.
    pointAt(form, centreOf(*c.MainImage));
    pointAt(form, centreOf(*c.FindIn));
    QVERIFY(c.FindAc->isVisible());
    if (when == "click") {
        clickAt(form, centreOf(*c.FindAc));
    } else {
        // Only "shown" waits for the hint; "pending" opens the dialog straight after the hover. A
        // hint already up must be gone by the timer's first look.
        if (when == "shown")
            QTRY_VERIFY(QToolTip::isVisible() && QToolTip::text() == hint);
        runDialog(&form);
    }
    QVERIFY(!hintShowed);
}

// Supplies main(). The moc include after it is needed because the Q_OBJECT class is defined in a
// .cpp.
VELMORA_UI_TEST_MAIN(SkinTest)
#include "skin_test.moc"
