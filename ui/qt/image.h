// An image control: shows a bitmap at its natural size and reports pointer
// moves and clicks. Like any widget it has visibility, a cursor and a hint.
#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace ui {

class Image : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString picture READ picture WRITE setPicture)
public:
    explicit Image(QWidget* parent = nullptr);

    QString picture() const { return picture_; }
    // Loads the bitmap and sizes the control to it.
    void setPicture(const QString& path);

signals:
    void mouseMoved(QPoint position);
    // A press and a release of the left button, both inside the control.
    void clicked();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Whether the last pointer move over any image was inside this one.
    bool pointerIsOver() const;
    static QPoint lastPointer_;

    QString picture_;
    QPixmap pixmap_; // decoded at the first paint
    bool pressed_ = false;
    QTimer hintTimer_;
};

} // namespace ui
