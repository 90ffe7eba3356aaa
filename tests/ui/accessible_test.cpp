// What assistive technology reads from the main window: each button once,
// by its hint (or its side of the case selector), as a button with a press
// action that does what a click on the lit image does.
#include "testing/qt/window_controls.h"
#include "tests/ui/test_main.h"
#include "tests/ui/window_driver.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace velmora::test;
using velmora::qt::TMainForm;

// Checks the accessible view of the main window against its real widgets. Each test builds and
// shows its own TMainForm, takes the widgets from controlsOf, and reads names, roles and states
// through the interfaces Qt gives for them. Presses go through the action interface with no
// pointer involved, and their effects are then read from both the accessible state and the form.
// An effect may come after the press returns, so the tests poll for it before they check the rest.
class AccessibleTest : public QObject {
    Q_OBJECT
private slots:
    void windowShowsEachControlOnce();
    void selectorHalvesAreCheckedByCase();
    void renameActsOnlyWithAFolderInTheBox();
    void noteIsReadOnlyWhileShown();
    void keysAreToldOnTheControlsTheyPress();
};

namespace {

// Qt caches the interface and owns it, so callers must not delete it. The result is used
// unchecked, so the object must be a live one that has an interface.
QAccessibleInterface* of(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// Only for controls that offer actions: actionInterface() is dereferenced without a null check.
void press(QAccessibleInterface* control) {
    control->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

} // namespace

void AccessibleTest::windowShowsEachControlOnce() {
    TMainForm form;
    QVERIFY(showAndWait(form));
    struct Expected {
        const char* name;
        QAccessible::Role role;
    };
    // Rows stand in child order, because the loop below compares them by index. A new control
    // needs its row at the matching place, and the note must stay last, as
    // noteIsReadOnlyWhileShown finds it there.
    const Expected expected[] = {
        {"Close Velmora", QAccessible::Button},
        {"Minimize Velmora", QAccessible::Button},
        {"Rename files in selected folder", QAccessible::Button},
        {"About Velmora", QAccessible::Button},
        {"Find files to rename", QAccessible::Button},
        {"mailto: info@example.org", QAccessible::StaticText},
        {"Upper case", QAccessible::RadioButton},
        {"Lower case", QAccessible::RadioButton},
        {"Folder", QAccessible::EditableText},
        {"Renamed files", QAccessible::Table},
        {"", QAccessible::StaticText}, // the note, empty and hidden
    };
    QAccessibleInterface* window = of(&form);
    // A mismatch leaves the test here, so the loop cannot read past the table.
    QCOMPARE(window->childCount(), int(std::size(expected)));
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface* child = window->child(i);
        QCOMPARE(child->text(QAccessible::Name), QString(expected[i].name));
        QCOMPARE(child->role(), expected[i].role);
        QCOMPARE(window->indexOfChild(child), i);
        if (child->role() == QAccessible::Button || child->role() == QAccessible::RadioButton)
            QCOMPARE(child->actionInterface()->actionNames(),
                     QStringList{QAccessibleActionInterface::pressAction()});
    }
    // Lit images stay out, shown or not.
    const auto c = controlsOf(form);
    // Resting on Find shows its lit image, yet the count must stay at the table's 11.
    pointAt(form, centreOf(*c.FindIn));
    QVERIFY(c.FindAc->isVisible());
    QCOMPARE(window->childCount(), int(std::size(expected)));
    // childAt takes screen coordinates, hence mapToGlobal. The lit image is showing at that point,
    // but the answer must be the listed control, FindIn.
    QCOMPARE(window
                 ->childAt(form.mapToGlobal(centreOf(*c.FindIn)).x(),
                           form.mapToGlobal(centreOf(*c.FindIn)).y())
                 ->object(),
             c.FindIn);
}

void AccessibleTest::selectorHalvesAreCheckedByCase() {
    TMainForm form;
    QVERIFY(showAndWait(form));
    const auto c = controlsOf(form);
    QAccessibleInterface* up = of(c.UPin);
    QAccessibleInterface* lo = of(c.LOin);
    QVERIFY(up->state().checkable && lo->state().checkable);
    // A new form starts in lower case mode.
    QVERIFY(!up->state().checked && lo->state().checked);
    press(up);
    QTRY_VERIFY(!form.lowerMode());
    QVERIFY(up->state().checked && !lo->state().checked);
    QVERIFY(c.UPac->isVisible() && !c.LOac->isVisible()); // the look follows
    press(lo);
    QTRY_VERIFY(form.lowerMode());
    QVERIFY(!up->state().checked && lo->state().checked);
}

void AccessibleTest::renameActsOnlyWithAFolderInTheBox() {
    QTemporaryDir temp;
    QFile(temp.filePath("A.TXT")).open(QIODevice::WriteOnly);
    TMainForm form;
    QVERIFY(showAndWait(form));
    const auto c = controlsOf(form);
    QAccessibleInterface* rename = of(c.RenameIn);

    // With an empty box nothing happens, as the button would not light.
    press(rename);
    // There is no change to poll for when nothing should happen, so a late effect gets a fixed
    // time to show itself.
    QTest::qWait(100);
    QVERIFY(!c.ListView->isVisible());

    // With a folder the press runs the command though the button is not lit.
    c.FolderEdit->setText(temp.path());
    // Setting the text moves no pointer, so the lit image stays hidden.
    QVERIFY(!c.RenameAc->isVisible());
    press(rename);
    // The row appears once the pass has run; the default lower case mode turns A.TXT into a.txt.
    QTRY_COMPARE(c.ListView->count(), 1);
    QCOMPARE(c.ListView->name(0), QStringLiteral("a.txt"));
    QCOMPARE(QDir(temp.path()).entryList(QDir::Files), QStringList{"a.txt"});
}

// A failed Rename leaves a note that reads as its text; the next command
// takes it away again.
void AccessibleTest::noteIsReadOnlyWhileShown() {
    QTemporaryDir temp;
    TMainForm form;
    QVERIFY(showAndWait(form));
    const auto c = controlsOf(form);
    QAccessibleInterface* window = of(&form);
    QAccessibleInterface* note = window->child(window->childCount() - 1);
    QVERIFY(note->state().invisible);

    // "Gone" is never created, so opening it fails and brings up the note.
    c.FolderEdit->setText(temp.filePath("Gone"));
    press(of(c.RenameIn));
    QTRY_VERIFY(!note->state().invisible);
    QCOMPARE(note->text(QAccessible::Name),
             QStringLiteral("Could not open the folder: No such file or directory"));

    // This folder exists but is empty: the command succeeds with nothing to rename, which is
    // enough to hide the note.
    c.FolderEdit->setText(temp.path());
    press(of(c.RenameIn));
    QTRY_VERIFY(note->state().invisible);
}

void AccessibleTest::keysAreToldOnTheControlsTheyPress() {
    TMainForm form;
    QVERIFY(showAndWait(form));
    const auto c = controlsOf(form);
    // Keys compare as ordered lists, so Find must give Alt+F before Ctrl+O. Close must report an
    // empty list.
    const struct {
        QWidget* control;
        QStringList keys;
    } expected[] = {
        {c.FindIn, {"Alt+F", "Ctrl+O"}},
        {c.RenameIn, {"Alt+R", "Enter"}},
        {c.UPin, {"Alt+U"}},
        {c.LOin, {"Alt+L"}},
        {c.AboutIn, {"F1"}},
        {c.CloseIn, {}},
    };
    for (const auto& [control, keys] : expected)
        QCOMPARE(of(control)->actionInterface()->keyBindingsForAction(
                     QAccessibleActionInterface::pressAction()),
                 keys);
}

VELMORA_UI_TEST_MAIN(AccessibleTest)
#include "accessible_test.moc"
