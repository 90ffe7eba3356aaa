// An image control: shows a bitmap at its natural size and reports pointer
// moves and clicks. Like any widget it has visibility, a cursor and a hint.
// Where a device pixel is smaller than a logical one, it draws the bitmap's
// double-size twin (NAME@2x next to NAME), when there is one.
#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace velmora::qt {

class Image : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString picture READ picture WRITE setPicture)
public:
    explicit Image(QWidget* parent = nullptr);

    QString picture() const { return picture_; }
    // Loads the bitmap and sizes the control to it.
    void setPicture(const QString& path);
    // Where the double-size twin of a bitmap would be.
    static QString doubleSizePath(const QString& path);

    // How assistive technology sees an image. A picture is not shown to it
    // at all: a background, or the lit image of a button, which would
    // otherwise show the button twice. A button's idle image stands for the
    // whole button; a choice (one of UP and LO) is checked while its lit
    // image shows.
    enum class Role { Picture, Button, Choice };
    void exposeAs(Role role, const QString& name, const Image* lit = nullptr);
    // The keys that press it, as screen readers tell them ("Alt+F").
    void setKeyBindings(const QStringList& keys) { keys_ = keys; }
    QStringList keyBindings() const { return keys_; }
    Role accessibleRole() const { return role_; }
    bool isChecked() const;
    // What assistive technology's press does: the button's command.
    void invokeAction() { emit actionInvoked(); }

signals:
    void mouseMoved(QPoint position);
    // A press and a release of the left button, both inside the control.
    void clicked();
    void actionInvoked();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Whether the last pointer move over any image was inside this one.
    bool pointerIsOver() const;
    void cancelHint();
    // The bitmap for a device with this many device pixels to a logical one.
    const QPixmap& pixmapFor(qreal pixelRatio);
    static QPoint lastPointer_;

    QString picture_;
    Role role_ = Role::Picture;
    const Image* lit_ = nullptr;
    QStringList keys_;
    // Each decoded at its first paint.
    QPixmap pixmap_;
    QPixmap doubleSize_;
    QPixmap scaled_; // the double-size bitmap fitted to a fractional ratio
    bool doubleSizeTried_ = false;
    bool pressed_ = false;
    QTimer hintTimer_;
};

} // namespace velmora::qt
