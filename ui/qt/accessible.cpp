/*
 * Gives Qt an accessible interface for each exposed image and each form, and null for other
 * objects, which leaves them to Qt's own lookup. A form's interface rebuilds its child list from
 * the live widgets at every call, so counting, indexing and hit testing follow the same filter and
 * order. A press goes back to the image as a queued call, whose signal then runs the logic's
 * handler.
 */
#include "ui/qt/accessible.h"

#include "ui/qt/form.h"
#include "ui/qt/image.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace velmora::qt {
namespace {

// The role is read once, when the interface is made, so exposeAs must have run before Qt first
// asks for it; the state is read from the image at each call.
class ImageButton final : public QAccessibleWidget {
public:
    // UP and LO are a choice of two, as radio buttons are.
    explicit ImageButton(Image* image)
        : QAccessibleWidget(image,
                            image->accessibleRole() == Image::Role::Choice
                                ? QAccessible::RadioButton
                                : QAccessible::Button,
                            {}) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (image()->accessibleRole() == Image::Role::Choice) {
            state.checkable = true;
            state.checked = image()->isChecked();
        }
        return state;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString& action) const override {
        return action == pressAction() ? image()->keyBindings() : QStringList();
    }
    void doAction(const QString& action) override {
        // Later, from the event loop: a command may open a modal dialog,
        // and the caller waits for its answer meanwhile.
        if (action == pressAction())
            QMetaObject::invokeMethod(image(), &Image::invokeAction, Qt::QueuedConnection);
    }

private:
    Image* image() const { return static_cast<Image*>(widget()); }
};

// A form's children as assistive technology sees them: every control but
// the pictures.
class SkinnedWindow final : public QAccessibleWidget {
public:
    explicit SkinnedWindow(Form* form) : QAccessibleWidget(form, QAccessible::Window, {}) {}

    int childCount() const override { return static_cast<int>(shown().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> controls = shown();
        // The list may have changed since the caller asked for the count, so an index past its end
        // gives null.
        if (index < 0 || index >= controls.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(controls[index]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // The type test must come before the cast below; a widget that is not listed, such as a
        // picture, gives -1 from indexOf.
        if (child == nullptr || child->object() == nullptr || !child->object()->isWidgetType())
            return -1;
        return static_cast<int>(shown().indexOf(static_cast<QWidget*>(child->object())));
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QList<QWidget*> controls = shown();
        // The last made lies on top.
        for (auto at = controls.rbegin(); at != controls.rend(); ++at) {
            QWidget* control = *at;
            const QRect area(control->mapToGlobal(QPoint(0, 0)), control->size());
            // The list also holds hidden controls, so visibility is tested here, and x and y are
            // compared in screen coordinates.
            if (control->isVisible() && area.contains(x, y))
                return QAccessible::queryAccessibleInterface(control);
        }
        return nullptr;
    }

private:
    // Hidden controls stay listed, so showing or hiding one shifts no index. Of a background, a
    // button's idle and lit images and a memo, made in that order, the idle image is 0 and the
    // memo 1.
    QList<QWidget*> shown() const {
        QList<QWidget*> controls;
        for (QObject* object : widget()->children()) {
            auto* control = qobject_cast<QWidget*>(object);
            if (control == nullptr || control->isWindow())
                continue;
            const auto* image = qobject_cast<Image*>(control);
            if (image != nullptr && image->accessibleRole() == Image::Role::Picture)
                continue;
            controls << control;
        }
        return controls;
    }
};

QAccessibleInterface* accessibleFor(const QString&, QObject* object) {
    if (auto* image = qobject_cast<Image*>(object)) {
        if (image->accessibleRole() != Image::Role::Picture)
            return new ImageButton(image);
    } else if (auto* form = qobject_cast<Form*>(object)) {
        return new SkinnedWindow(form);
    }
    return nullptr;
}

} // namespace

void installAccessibility() {
    QAccessible::installFactory(&accessibleFor);
}

} // namespace velmora::qt
