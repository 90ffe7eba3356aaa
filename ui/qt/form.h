// A borderless, fixed-size window whose look comes from a background image.
#pragma once

#include "forms/accessible.h"
#include "forms/keys.h"
#include "forms/route.h"
#include "ui/qt/image.h"
#include "ui/qt/key_sequence.h"

#include <QPointer>
#include <QShortcut>
#include <QString>
#include <QWidget>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velmora::qt {

class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    // Top-left corner that centres a window of this size on a screen of that
    // size, each coordinate raised to 0 if negative.
    static QPoint centredPosition(const QSize& screen, const QSize& window);

signals:
    // The input focus arrived at this form from no window or from another
    // form of the program; not on a switch back from another application, a
    // dialog, or a restore.
    void activated();

protected:
    // The form's control of this name in its .ui layout, which the window
    // logic names too; one it lacks is a fault of the build.
    template <class Control> Control* childNamed(std::string_view name) const {
        auto* control = findChild<Control*>(
            QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
        if (control == nullptr)
            throw std::logic_error("The window has no control " + std::string(name));
        return control;
    }
    // Connects pointer moves over the images the routes name, and clicks on
    // them, to the logic's handlers.
    template <class Logic>
    void routeTo(Logic& logic, std::span<const forms::Route<Logic>> moves,
                 std::span<const forms::Route<Logic>> clicks) {
        const auto call = [&logic](void (Logic::*handler)()) {
            return [&logic, handler] { (logic.*handler)(); };
        };
        for (const forms::Route<Logic>& route : moves)
            connect(childNamed<Image>(route.control), &Image::mouseMoved, this,
                    call(route.handler));
        for (const forms::Route<Logic>& route : clicks)
            connect(childNamed<Image>(route.control), &Image::clicked, this, call(route.handler));
    }
    // Each key of the table presses what its control's click would, while
    // this window is active.
    template <class Logic>
    void bindKeys(Logic& logic, std::span<const forms::KeyCommand> keys,
                  std::span<const forms::Route<Logic>> clicks) {
        for (const forms::KeyCommand& command : keys) {
            const auto handler = forms::handlerFor(clicks, command.control);
            for (const QKeySequence& sequence : keySequences(command))
                connect(new QShortcut(sequence, this), &QShortcut::activated, this,
                        [&logic, handler] { (logic.*handler)(); });
        }
    }
    // Names, roles, keys and press actions for assistive technology, from
    // the logic's table: each button is its idle image, and a press reaches
    // the handler a click on its pressed control does.
    template <class Logic>
    void exposeImages(Logic& logic, std::span<const forms::AccessibleImage> images,
                      std::span<const forms::Route<Logic>> clicks,
                      std::span<const forms::KeyCommand> keys) {
        for (const forms::AccessibleImage& image : images) {
            const std::string_view pressed = forms::pressedControl(image);
            const auto handler = forms::handlerFor(clicks, pressed);
            auto* idle = exposeImage(image, forms::keysFor(keys, pressed));
            connect(idle, &Image::actionInvoked, this, [&logic, handler] { (logic.*handler)(); });
        }
    }
    // Fixes the form's size to its background's once the layout is set up.
    void fitToBackground(const QWidget& background);
    // A form shown by the program becomes the active window.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Closing the program's first form ends the program.
    void closeEvent(QCloseEvent* event) override;

private:
    // Exposes the image's idle image as its table row says; returns it.
    Image* exposeImage(const forms::AccessibleImage& image, const std::string& keys);
    static void trackFocus(QWindow* focusWindow);
    static QPointer<Form> lastActive_;
    static QPointer<Form> mainForm_;

    bool placed_ = false;
};

} // namespace velmora::qt
