#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRgb>

namespace velmora::art {

// A button image whose painter works in window coordinates, so shapes
// can be described where they appear on the background. At a scale
// above 1 the image has that many pixels per window pixel and shapes
// are drawn at that resolution, not enlarged afterwards.
class Canvas {
public:
    Canvas(QRect place, QRgb fill, int scale) : image_(place.size() * scale, QImage::Format_RGB32) {
        image_.fill(fill);
        painter_.begin(&image_);
        painter_.setRenderHint(QPainter::Antialiasing);
        painter_.scale(scale, scale);
        painter_.translate(-place.topLeft());
    }

    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    QPainter& painter() { return painter_; }

    QImage finish() {
        painter_.end();
        return image_;
    }

private:
    QImage image_;
    QPainter painter_;
};

} // namespace velmora::art
