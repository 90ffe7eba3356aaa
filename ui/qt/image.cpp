#include "ui/qt/image.h"

#include "ui/qt/skin_style.h"

#include <QApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace velmora::qt {

Image::Image(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setToolTipDuration(forms::skin::kHintDurationMs);
    setAttribute(Qt::WA_OpaquePaintEvent);
    hintTimer_.setSingleShot(true);
    hintTimer_.setInterval(forms::skin::kHintWakeUpMs);
    connect(&hintTimer_, &QTimer::timeout, this, [this] {
        if (pointerIsOver() && isVisible() && !toolTip().isEmpty() &&
            QApplication::activeModalWidget() == nullptr)
            QToolTip::showText(lastPointer_, toolTip(), this, rect(), toolTipDuration());
    });
}

void Image::setPicture(const QString& path) {
    picture_ = path;
    pixmap_ = doubleSize_ = scaled_ = QPixmap();
    doubleSizeTried_ = false;
    // The size is in the header; the bitmap itself is decoded when first
    // painted, so images that start hidden cost nothing at start-up.
    QImageReader reader(path);
    const QSize size = reader.size();
    if (size.isValid())
        resize(size);
}

void Image::exposeAs(Role role, const QString& name, const Image* lit) {
    role_ = role;
    lit_ = lit;
    setAccessibleName(name);
}

bool Image::isChecked() const {
    return role_ == Role::Choice && lit_ != nullptr && !lit_->isHidden();
}

QString Image::doubleSizePath(const QString& path) {
    const QFileInfo file(path);
    const QString suffix = file.suffix();
    return path.left(path.size() - suffix.size() - (suffix.isEmpty() ? 0 : 1)) +
           QStringLiteral("@2x") + (suffix.isEmpty() ? QString() : '.' + suffix);
}

bool Image::event(QEvent* event) {
    // Qt's own hint comes through here too; a modal dialog keeps it away.
    if (event->type() == QEvent::ToolTip && QApplication::activeModalWidget() != nullptr)
        return true;
    // Qt times a hint from the last pointer move, which went to the control
    // below when this one came up under a resting pointer. Time it from the
    // moment this one came up instead.
    const bool arrived =
        event->type() == QEvent::Enter || (event->type() == QEvent::Show && pointerIsOver());
    if (arrived && !toolTip().isEmpty())
        hintTimer_.start();
    else if (event->type() == QEvent::Leave || event->type() == QEvent::Hide)
        hintTimer_.stop();
    return QWidget::event(event);
}

QPoint Image::lastPointer_;

bool Image::pointerIsOver() const {
    return rect().contains(mapFromGlobal(lastPointer_));
}

const QPixmap& Image::pixmapFor(qreal pixelRatio) {
    if (pixelRatio > 1 && !doubleSizeTried_) {
        doubleSizeTried_ = true;
        if (!picture_.isEmpty() && doubleSize_.load(doubleSizePath(picture_)))
            doubleSize_.setDevicePixelRatio(2);
    }
    if (pixelRatio <= 1 || doubleSize_.isNull()) {
        if (pixmap_.isNull() && !picture_.isEmpty())
            pixmap_.load(picture_);
        return pixmap_;
    }
    if (pixelRatio == 2)
        return doubleSize_;
    // Between whole ratios, resample once with filtering: a plain scale
    // would double some pixel rows and not others.
    if (scaled_.isNull() || scaled_.devicePixelRatio() != pixelRatio) {
        const QSize target = (QSizeF(size()) * pixelRatio).toSize();
        scaled_ = doubleSize_.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaled_.setDevicePixelRatio(pixelRatio);
    }
    return scaled_;
}

void Image::paintEvent(QPaintEvent*) {
    const QPixmap& picture = pixmapFor(devicePixelRatioF());
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRectF(rect()), picture, QRectF(picture.rect()));
}

void Image::mouseMoveEvent(QMouseEvent* event) {
    lastPointer_ = event->globalPosition().toPoint();
    emit mouseMoved(event->position().toPoint());
}

void Image::mousePressEvent(QMouseEvent* event) {
    // A click answers the image: its hint would only cover what the click
    // opens.
    cancelHint();
    pressed_ = event->button() == Qt::LeftButton;
}

void Image::cancelHint() {
    hintTimer_.stop();
    if (!toolTip().isEmpty() && QToolTip::isVisible() && QToolTip::text() == toolTip())
        QToolTip::hideText();
}

void Image::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click)
        emit clicked();
}

} // namespace velmora::qt
