#include "ui/qt/image.h"

#include "ui/qt/hint_style.h"

#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace ui {

Image::Image(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setToolTipDuration(HintStyle::kDurationMs);
    setAttribute(Qt::WA_OpaquePaintEvent);
    hintTimer_.setSingleShot(true);
    hintTimer_.setInterval(HintStyle::kWakeUpDelayMs);
    connect(&hintTimer_, &QTimer::timeout, this, [this] {
        if (pointerIsOver() && isVisible() && !toolTip().isEmpty())
            QToolTip::showText(lastPointer_, toolTip(), this, rect(), toolTipDuration());
    });
}

void Image::setPicture(const QString& path) {
    picture_ = path;
    pixmap_ = QPixmap();
    // The size is in the header; the bitmap itself is decoded when first
    // painted, so images that start hidden cost nothing at start-up.
    QImageReader reader(path);
    const QSize size = reader.size();
    if (size.isValid())
        resize(size);
}

bool Image::event(QEvent* event) {
    // Qt times a hint from the last pointer move, which went to the control
    // below when this one came up under a resting pointer. Time it from the
    // moment this one came up instead.
    const bool arrived = event->type() == QEvent::Enter ||
                         (event->type() == QEvent::Show && pointerIsOver());
    if (arrived && !toolTip().isEmpty())
        hintTimer_.start();
    else if (event->type() == QEvent::Leave || event->type() == QEvent::Hide)
        hintTimer_.stop();
    return QWidget::event(event);
}

QPoint Image::lastPointer_;

bool Image::pointerIsOver() const { return rect().contains(mapFromGlobal(lastPointer_)); }

void Image::paintEvent(QPaintEvent*) {
    if (pixmap_.isNull() && !picture_.isEmpty())
        pixmap_.load(picture_);
    QPainter painter(this);
    painter.drawPixmap(0, 0, pixmap_);
}

void Image::mouseMoveEvent(QMouseEvent* event) {
    lastPointer_ = event->globalPosition().toPoint();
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
