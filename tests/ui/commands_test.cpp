// Find, Rename and Ctrl+Z against real folders, with the folder dialog
// answered by an injected picker.
#include "testing/qt/window_controls.h"
#include "tests/ui/test_main.h"
#include "tests/ui/window_driver.h"
#include "ui/qt/Unit1.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QScopeGuard>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <algorithm>

using namespace velmora::test;
using namespace velmora::qt;

namespace {

// False when a file could not be made; check it with QVERIFY at the call.
[[nodiscard]] bool makeFiles(const QString& folder, const QStringList& names) {
    if (!QDir().mkpath(folder))
        return false;
    for (const QString& name : names) {
        QFile file(folder + '/' + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(name.toUtf8()) != name.toUtf8().size())
            return false;
    }
    return true;
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A button is lit when its active image is shown and is what a click at its
// centre reaches.
bool lit(QWidget& window, QWidget& active) {
    return active.isVisible() && controlAt(window, centreOf(active)) == &active;
}

} // namespace

class CommandsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void findThenRename_data();
    void findThenRename();
    void cancelledFind();
    void findAgainEmptiesListAndBox();
    void typedFolderIsRenamedWithFirstCountAsCap();
    void renameWithoutFind();
    void renameThatRenamesNothing();
    void renameTwice();
    void emptiedBoxRenameDoesNothing();
    void realDialogAnswers();
    void renameLeavesBoxAsItWas_data();
    void renameLeavesBoxAsItWas();
    void ctrlZ_data();
    void ctrlZ();
    void droppedFolder_data();
    void droppedFolder();

private:
    // Light the button with the pointer and click it, as a user does. False
    // when it did not light, or stayed lit after the click; check it with
    // QVERIFY at the call.
    [[nodiscard]] bool find(const QString& answer);
    [[nodiscard]] bool rename();
    QStringList rows() const;
    // Ctrl+Z as the keyboard gives it to the window, then the wait for an
    // undo it started to end. False when one did not end.
    [[nodiscard]] bool pressCtrlZ();

    std::unique_ptr<QTemporaryDir> temp_;
    std::unique_ptr<TMainForm> form_;
    QString answer_;
    QStringList captions_;
    QList<QWidget*> owners_; // of every folder dialog the picker was asked for
};

void CommandsTest::init() {
    temp_ = std::make_unique<QTemporaryDir>();
    form_ = std::make_unique<TMainForm>();
    form_->setFolderPicker([this](QWidget* owner, const QString& caption) {
        captions_ << caption;
        owners_ << owner;
        return answer_;
    });
    QVERIFY(showAndWait(*form_));
}

void CommandsTest::cleanup() {
    // The dialog belongs to the main window, in every test.
    const bool ownedByForm = std::all_of(owners_.begin(), owners_.end(),
                                         [&](QWidget* owner) { return owner == form_.get(); });
    owners_.clear();
    form_.reset();
    temp_.reset();
    captions_.clear();
    QVERIFY2(ownedByForm, "a folder dialog was not owned by the main window");
}

bool CommandsTest::find(const QString& answer) {
    answer_ = answer;
    const auto c = controlsOf(*form_);
    pointAt(*form_, centreOf(*c.MainImage));
    pointAt(*form_, centreOf(*c.FindIn));
    if (!lit(*form_, *c.FindAc))
        return false;
    clickAt(*form_, centreOf(*c.FindAc));
    // The count runs aside.
    return !c.FindAc->isVisible() &&
           QTest::qWaitFor([&] { return !form_->commandRunning(); }, 10000);
}

bool CommandsTest::rename() {
    const auto c = controlsOf(*form_);
    pointAt(*form_, centreOf(*c.MainImage));
    pointAt(*form_, centreOf(*c.RenameIn));
    if (!lit(*form_, *c.RenameAc))
        return false;
    clickAt(*form_, centreOf(*c.RenameAc));
    // The pass runs aside; its end hides the button.
    return QTest::qWaitFor([&] { return !c.RenameAc->isVisible(); }, 10000);
}

bool CommandsTest::pressCtrlZ() {
    QTest::keyClick(form_->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    // The busy pointer goes when the undo ends.
    return QTest::qWaitFor([] { return QGuiApplication::overrideCursor() == nullptr; }, 10000);
}

// "number name" per row, in list order.
QStringList CommandsTest::rows() const {
    QStringList result;
    const auto& list = *controlsOf(*form_).ListView;
    for (int row = 0; row < list.count(); ++row)
        result << list.caption(row) + ' ' + list.name(row);
    return result;
}

void CommandsTest::findThenRename_data() {
    QTest::addColumn<bool>("upper");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("lower") << false << QStringList{"index.html", "logo.gif"};
    QTest::newRow("upper") << true << QStringList{"INDEX.HTML", "LOGO.GIF"};
}

void CommandsTest::findThenRename() {
    QFETCH(bool, upper);
    QFETCH(QStringList, expected);
    const QString site = temp_->filePath("Site");
    QVERIFY(makeFiles(site, {"Index.HTML", "logo.GIF", ".Hidden"}));
    QDir(site).mkdir("Images");

    QVERIFY(find(site));
    const auto c = controlsOf(*form_);
    QCOMPARE(captions_, QStringList{"Select folder"});
    QCOMPARE(c.FolderEdit->text(), site);
    QCOMPARE(form_->foundCount(), 2);
    if (upper)
        clickAt(*form_, centreOf(*c.UPin));
    QVERIFY(rename());

    QCOMPARE(filesIn(site), (QStringList{".Hidden"} + expected));
    QVERIFY(QDir(site).exists("Images"));
    QVERIFY(c.ListView->isVisible());
    QStringList names = rows();
    QCOMPARE(names.size(), 2);
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.section(' ', 1) < b.section(' ', 1);
    });
    QCOMPARE(QStringList({names[0].section(' ', 1), names[1].section(' ', 1)}), expected);
    QCOMPARE(rows()[0].section(' ', 0, 0), QStringLiteral("1"));
    QCOMPARE(rows()[1].section(' ', 0, 0), QStringLiteral("2"));
    QCOMPARE(c.ListView->selectedRow(), 1); // the last row made is the selected one

    // Hover selection: resting on a row selects it.
    const QRect firstRow = c.ListView->visualRect(c.ListView->model()->index(0, 1));
    pointAt(*form_, c.ListView->viewport()->mapTo(form_.get(), firstRow.center()));
    QTRY_COMPARE(c.ListView->selectedRow(), 0);
}

void CommandsTest::cancelledFind() {
    const auto c = controlsOf(*form_);
    c.FolderEdit->setText("typed");
    QVERIFY(find(QString()));
    QCOMPARE(c.FolderEdit->text(), QStringLiteral("typed"));
    QCOMPARE(form_->foundCount(), 0);
}

void CommandsTest::findAgainEmptiesListAndBox() {
    const QString site = temp_->filePath("Site");
    QVERIFY(makeFiles(site, {"A.TXT", "B.TXT"}));
    QVERIFY(find(site));
    QVERIFY(rename());
    const auto c = controlsOf(*form_);
    QVERIFY(c.ListView->isVisible());

    // The picker sees the emptied window before it answers.
    bool listShown = true;
    int rowsSeen = -1;
    QString boxSeen = QStringLiteral("unasked");
    form_->setFolderPicker([&](QWidget*, const QString&) {
        listShown = c.ListView->isVisible();
        rowsSeen = c.ListView->count();
        boxSeen = c.FolderEdit->text();
        return QString();
    });
    QVERIFY(find(QString()));
    QVERIFY(!listShown);
    QCOMPARE(rowsSeen, 0);
    QCOMPARE(boxSeen, QString());
    QVERIFY(c.FolderEdit->text().isEmpty());
    QCOMPARE(form_->foundCount(), 0);
    pointAt(*form_, centreOf(*c.RenameIn));
    QVERIFY(!c.RenameAc->isVisible()); // an empty box does not light Rename
}

void CommandsTest::typedFolderIsRenamedWithFirstCountAsCap() {
    const QString first = temp_->filePath("First");
    const QString other = temp_->filePath("Other");
    QVERIFY(makeFiles(first, {"A1", "B2", "C3"}));
    QVERIFY(makeFiles(other, {"D1", "E2", "F3", "G4", "H5"}));
    QVERIFY(find(first));
    QCOMPARE(form_->foundCount(), 3);
    controlsOf(*form_).FolderEdit->setText(other);
    QVERIFY(rename());
    QCOMPARE(rows().size(), 3);
    const QStringList now = filesIn(other);
    QCOMPARE(
        std::count_if(now.begin(), now.end(), [](const QString& n) { return n == n.toLower(); }),
        3);
    QCOMPARE(filesIn(first), (QStringList{"A1", "B2", "C3"}));
}

void CommandsTest::renameWithoutFind() {
    const QString site = temp_->filePath("Site");
    QVERIFY(makeFiles(site, {"A1", "B2", "C3"}));
    controlsOf(*form_).FolderEdit->setText(site);
    QVERIFY(rename());
    QCOMPARE(form_->foundCount(), 0);
    QCOMPARE(filesIn(site), (QStringList{"a1", "b2", "c3"})); // no cap
    QCOMPARE(rows().size(), 3);
}

void CommandsTest::renameThatRenamesNothing() {
    const QString empty = temp_->filePath("Empty");
    QDir().mkpath(empty);
    const auto c = controlsOf(*form_);
    c.FolderEdit->setText(empty);
    QVERIFY(rename());
    QVERIFY(!c.ListView->isVisible());
    QCOMPARE(c.ListView->count(), 0);

    // After a listing, a Rename that renames nothing leaves the list shown and empty.
    const QString site = temp_->filePath("Site");
    QVERIFY(makeFiles(site, {"A1"}));
    c.FolderEdit->setText(site);
    QVERIFY(rename());
    QVERIFY(c.ListView->isVisible());
    c.FolderEdit->setText(empty);
    QVERIFY(rename());
    QVERIFY(c.ListView->isVisible());
    QCOMPARE(c.ListView->count(), 0);
}

void CommandsTest::renameTwice() {
    const QString site = temp_->filePath("Site");
    QVERIFY(makeFiles(site, {"A.TXT", "B.TXT"}));
    QVERIFY(find(site));
    QVERIFY(rename());
    const QStringList first = rows();
    QVERIFY(rename());
    QCOMPARE(rows().size(), first.size());
    QCOMPARE(filesIn(site), (QStringList{"a.txt", "b.txt"}));
}

void CommandsTest::emptiedBoxRenameDoesNothing() {
    const QString site = temp_->filePath("Site");
    QVERIFY(makeFiles(site, {"A1"}));
    const auto c = controlsOf(*form_);
    c.FolderEdit->setText(site);
    pointAt(*form_, centreOf(*c.RenameIn));
    QVERIFY(lit(*form_, *c.RenameAc));
    c.FolderEdit->clear(); // emptied while the button is lit
    QVERIFY(lit(*form_, *c.RenameAc));
    clickAt(*form_, centreOf(*c.RenameAc));
    QCOMPARE(filesIn(site), QStringList{"A1"});
    QVERIFY(!c.ListView->isVisible());
}

void CommandsTest::realDialogAnswers() {
    const QString site = temp_->filePath("Site");
    QVERIFY(makeFiles(site, {"A1", "B2"}));
    TMainForm form; // with the real folder chooser
    QVERIFY(showAndWait(form));
    QString caption;
    QTimer answer;
    answer.setInterval(20);
    connect(&answer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            caption = dialog->windowTitle();
            dialog->setDirectory(site);
            static_cast<QDialog*>(dialog)->accept();
        }
    });
    answer.start();
    pointAt(form, centreOf(*controlsOf(form).FindIn));
    QVERIFY(lit(form, *controlsOf(form).FindAc));
    clickAt(form, centreOf(*controlsOf(form).FindAc));
    QCOMPARE(caption, QStringLiteral("Select folder"));
    QCOMPARE(controlsOf(form).FolderEdit->text(), site);
    QTRY_COMPARE(form.foundCount(), 2);
}

// The box looks after a Rename as it did before: the same text, caret,
// selection and scroll, pixel for pixel; only its typing is forgotten.
void CommandsTest::renameLeavesBoxAsItWas_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("caret");
    const QString twelve = "TwelveLetter";
    // 80 characters, wider than the box: typing it scrolls the box to its end.
    const QString wide = "A folder whose name is far wider than the box at the top of the window, "
                         "typed.ZZ";
    QTest::newRow("caret/end") << twelve << -1 << 0 << 12;
    QTest::newRow("caret/middle") << twelve << 4 << 0 << 4;
    QTest::newRow("selection/forward") << twelve << 2 << 5 << 7;
    QTest::newRow("selection/backward") << twelve << 7 << -5 << 2;
    QTest::newRow("scrolled/caret-end") << wide << -1 << 0 << 80;
    QTest::newRow("scrolled/caret-in-view") << wide << 74 << 0 << 74;
    QTest::newRow("scrolled/selection-in-view") << wide << 79 << -6 << 73;
}

void CommandsTest::renameLeavesBoxAsItWas() {
    QFETCH(QString, folder);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(int, caret);
    // A caret that does not blink, so that two pictures of the box compare.
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    // The folder typed, in the current folder.
    const QString current = QDir::currentPath();
    const auto back = qScopeGuard([&] {
        QDir::setCurrent(current);
        QGuiApplication::styleHints()->setCursorFlashTime(flashTime);
    });
    QVERIFY(QDir::setCurrent(temp_->path()));
    QVERIFY(makeFiles(temp_->filePath(folder), {"A1"}));
    const auto c = controlsOf(*form_);
    QTest::keyClicks(c.FolderEdit, folder);
    QVERIFY(c.FolderEdit->isUndoAvailable());
    // Painted as typed: a wide text scrolled to its end.
    (void)c.FolderEdit->grab();
    if (start >= 0 && length == 0)
        c.FolderEdit->setCursorPosition(start);
    else if (start >= 0)
        c.FolderEdit->setSelection(start, length);
    const QString selected = c.FolderEdit->selectedText();
    const QImage before = c.FolderEdit->grab().toImage();

    QVERIFY(rename());
    QCOMPARE(filesIn(temp_->filePath(folder)), QStringList{"a1"});
    QCOMPARE(c.FolderEdit->text(), folder);
    QCOMPARE(c.FolderEdit->cursorPosition(), caret);
    QCOMPARE(c.FolderEdit->selectedText(), selected);
    QCOMPARE(c.FolderEdit->grab().toImage(), before);
    QVERIFY(!c.FolderEdit->isUndoAvailable());
    QVERIFY(!c.FolderEdit->isModified());
}

// Steps: "find" answers the dialog with the folder, "rename" and "ctrl+z"
// as a user gives them, "type:TEXT" types into the box and "type-folder"
// the folder's path, "list" puts the keyboard on the list. Names sorted;
// rows numbered from 1 in list order.
void CommandsTest::ctrlZ_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("listShown");
    const QStringList before{".Hidden", "Index.HTML", "logo.GIF"};
    const QStringList after{".Hidden", "index.html", "logo.gif"};
    QTest::newRow("rename/undone-from-box")
        << QStringList{"find", "rename", "ctrl+z"} << before << "Site"
        << QStringList{"Index.HTML", "logo.GIF"} << true;
    QTest::newRow("rename/undone-from-list")
        << QStringList{"find", "rename", "list", "ctrl+z"} << before << "Site"
        << QStringList{"Index.HTML", "logo.GIF"} << true;
    QTest::newRow("rename/typed-folder-undone")
        << QStringList{"type-folder", "rename", "ctrl+z"} << before << "Site"
        << QStringList{"Index.HTML", "logo.GIF"} << true;
    QTest::newRow("rename/undone-once")
        << QStringList{"find", "rename", "ctrl+z", "ctrl+z"} << before << "Site"
        << QStringList{"Index.HTML", "logo.GIF"} << true;
    QTest::newRow("typing/undone-before-pass")
        << QStringList{"find", "rename", "type:xy", "ctrl+z"} << after << "Site"
        << QStringList{"index.html", "logo.gif"} << true;
    QTest::newRow("typing/then-pass")
        << QStringList{"find", "rename", "type:xy", "ctrl+z", "ctrl+z"} << before << "Site"
        << QStringList{"Index.HTML", "logo.GIF"} << true;
    QTest::newRow("no-rename/nothing")
        << QStringList{"find", "ctrl+z"} << before << "Site" << QStringList{} << false;
    QTest::newRow("find-between/forgets-rename") << QStringList{"find", "rename", "find", "ctrl+z"}
                                                 << after << "Site" << QStringList{} << false;
}

void CommandsTest::ctrlZ() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, files);
    QFETCH(QString, box);
    QFETCH(QStringList, rows);
    QFETCH(bool, listShown);
    const QString site = temp_->filePath("Site");
    QVERIFY(makeFiles(site, {"Index.HTML", "logo.GIF", ".Hidden"}));
    QDir(site).mkdir("Images");
    const auto c = controlsOf(*form_);
    for (const QString& step : steps) {
        if (step == "find") {
            QVERIFY(find(site));
        } else if (step == "rename") {
            QVERIFY(rename());
        } else if (step == "ctrl+z") {
            QVERIFY(pressCtrlZ());
        } else if (step == "list") {
            c.ListView->setFocus();
            QVERIFY(c.ListView->hasFocus());
        } else if (step.startsWith("type")) {
            const QString text = step == "type-folder" ? site : step.mid(5);
            for (const QChar letter : text)
                QTest::keyClick(form_->windowHandle(), letter.toLatin1());
        } else {
            QFAIL(qPrintable("no step " + step));
        }
    }
    QCOMPARE(filesIn(site), files);
    QCOMPARE(c.FolderEdit->text(), temp_->filePath(box));
    QCOMPARE(c.ListView->isVisible(), listShown);
    const QStringList listed = this->rows();
    QStringList names;
    for (int row = 0; row < listed.size(); ++row) {
        QCOMPARE(listed[row].section(' ', 0, 0), QString::number(row + 1));
        names << listed[row].section(' ', 1);
    }
    names.sort();
    QCOMPARE(names, rows);
}

// What a file manager's drag may carry: one folder opens as Find would open
// it; a file, two folders or plain text are refused and change nothing.
void CommandsTest::droppedFolder_data() {
    QTest::addColumn<QStringList>("dragged"); // below the temporary folder
    QTest::addColumn<bool>("taken");
    QTest::newRow("one folder") << QStringList{"Site"} << true;
    QTest::newRow("a file") << QStringList{"Site/A.TXT"} << false;
    QTest::newRow("two folders") << QStringList{"Site", "Other"} << false;
    QTest::newRow("no urls") << QStringList{} << false;
}

void CommandsTest::droppedFolder() {
    QFETCH(QStringList, dragged);
    QFETCH(bool, taken);
    QVERIFY(makeFiles(temp_->filePath("Site"), {"A.TXT", "B.TXT"}));
    QVERIFY(QDir().mkpath(temp_->filePath("Other")));
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : dragged)
        urls << QUrl::fromLocalFile(temp_->filePath(path));
    if (urls.isEmpty())
        data.setText(temp_->filePath("Site"));
    else
        data.setUrls(urls);
    const QPoint at = centreOf(*controlsOf(*form_).FolderEdit);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form_.get(), &enter);
    QCOMPARE(enter.isAccepted(), taken);
    if (taken) {
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form_.get(), &drop);
    }
    const auto c = controlsOf(*form_);
    QCOMPARE(c.FolderEdit->text(), taken ? QDir::toNativeSeparators(temp_->filePath("Site")) : "");
    QTRY_COMPARE(form_->foundCount(), taken ? 2 : 0);
}

VELMORA_UI_TEST_MAIN(CommandsTest)
#include "commands_test.moc"
