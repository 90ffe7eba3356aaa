// A borderless, fixed-size window whose look comes from a background image.
#pragma once

#include <QPointer>
#include <QWidget>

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
    // Fixes the form's size to its background's once the layout is set up.
    void fitToBackground(const QWidget& background);
    // A form shown by the program becomes the active window.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Closing the program's first form ends the program.
    void closeEvent(QCloseEvent* event) override;

private:
    static void trackFocus(QWindow* focusWindow);
    static QPointer<Form> lastActive_;
    static QPointer<Form> mainForm_;

    bool placed_ = false;
};

} // namespace velmora::qt
