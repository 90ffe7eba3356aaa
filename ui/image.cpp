/*
 * Paints a pixmap at the widget's corner and turns mouse events into signals. A click takes a left
 * press and then a left release inside the widget, with pressed_ linking the two.
 */
#include "image.h"

#include "hint_style.h"

#include <QMouseEvent>
#include <QPainter>

namespace ui {

Image::Image(QWidget* parent) : QWidget(parent) {
    // Without tracking, Qt sends moves only while a button is held.
    setMouseTracking(true);
    setToolTipDuration(HintStyle::kDurationMs);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Image::setPicture(const QString& path) {
    picture_ = path;
    pixmap_.load(path);
    // After a failed load the widget keeps its former size.
    if (!pixmap_.isNull())
        resize(pixmap_.size());
}

void Image::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, pixmap_);
}

void Image::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMoved(event->position().toPoint());
}

void Image::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
}

void Image::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click)
        emit clicked();
}

} // namespace ui
