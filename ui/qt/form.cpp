#include "ui/qt/form.h"

#include "forms/skin_facts.h"
#include "ui/qt/accessible.h"
#include "ui/qt/application.h"

#include <QApplication>
#include <QHideEvent>
#include <QScreen>
#include <QWindow>

namespace velmora::qt {

QPointer<Form> Form::lastActive_;
QPointer<Form> Form::mainForm_;

Form::Form(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    // Hints must show even where no window manager makes the window active.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    static const bool connected = [] {
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &Form::trackFocus);
        installAccessibility();
        return true;
    }();
    Q_UNUSED(connected);
    if (mainForm_.isNull())
        mainForm_ = this;
}

Form::~Form() = default;

QPoint Form::centredPosition(const QSize& screen, const QSize& window) {
    return {forms::skin::centredOffset(screen.width(), window.width()),
            forms::skin::centredOffset(screen.height(), window.height())};
}

Image* Form::exposeImage(const forms::AccessibleImage& image, const std::string& keys) {
    auto* idle = childNamed<Image>(image.idle);
    const auto* lit = childNamed<Image>(image.lit);
    const bool choice = image.role == forms::AccessibleRole::Choice;
    idle->exposeAs(
        choice ? Image::Role::Choice : Image::Role::Button,
        image.name.empty()
            ? lit->toolTip()
            : QString::fromUtf8(image.name.data(), static_cast<qsizetype>(image.name.size())),
        choice ? lit : nullptr);
    idle->setKeyBindings(keys.empty() ? QStringList()
                                      : QString::fromStdString(keys).split(QStringLiteral(", ")));
    return idle;
}

void Form::fitToBackground(const QWidget& background) {
    setFixedSize(background.size());
}

void Form::showEvent(QShowEvent* event) {
    if (!placed_) {
        placed_ = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->geometry().topLeft() + centredPosition(screen->geometry().size(), size()));
    }
    QWidget::showEvent(event);
    // Without a window manager nothing gives a new window the keyboard; a
    // form the program shows takes it, as it would under one.
    if (!event->spontaneous())
        activateWindow();
}

void Form::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (event->spontaneous() || isMinimized() || lastActive_ != this)
        return;
    // Hiding a window does not hand the focus back to another; give it to
    // the form that was shown before, as a desktop user expects.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* other = qobject_cast<Form*>(window);
        if (other && other != this && other->isVisible() && !other->isMinimized()) {
            other->activateWindow();
            break;
        }
    }
}

void Form::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (this == mainForm_)
        Application::terminate();
}

void Form::trackFocus(QWindow* focusWindow) {
    if (focusWindow == nullptr)
        return; // focus left the program; coming back is no activation
    Form* form = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->windowHandle() == focusWindow)
            form = qobject_cast<Form*>(window);
    }
    if (form == nullptr || form == lastActive_)
        return; // a dialog, or the same form again
    lastActive_ = form;
    emit form->activated();
}

} // namespace velmora::qt
