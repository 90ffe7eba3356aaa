#include "art/src/image_files.h"

#include <QDir>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>

#include <stdexcept>

namespace velmora::art::image_files {

namespace {

[[noreturn]] void fail(const QString& what, const QString& path) {
    throw std::runtime_error((what + QStringLiteral(": ") + path).toStdString());
}

} // namespace

void makeDirectory(const QString& path) {
    if (!QDir().mkpath(path))
        fail(QStringLiteral("cannot create directory"), path);
}

void saveBmp24(const QImage& image, const QString& path) {
    // RGB888 carries no alpha channel, so Qt writes 24 bits per pixel.
    if (!image.convertToFormat(QImage::Format_RGB888).save(path, "BMP"))
        fail(QStringLiteral("cannot write"), path);
}

void savePng(const QImage& image, const QString& path) {
    if (!image.save(path, "PNG"))
        fail(QStringLiteral("cannot write"), path);
}

void saveSvg(const QString& path, int size, const QString& title,
             const std::function<void(QPainter&)>& draw) {
    // The generator reports no write errors, so write through a file we can check.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(QStringLiteral("cannot write"), path);

    QSvgGenerator svg;
    svg.setOutputDevice(&file);
    svg.setSize({size, size});
    svg.setResolution(96); // so the size reads as `size` CSS pixels
    svg.setViewBox(QRect(0, 0, size, size));
    svg.setTitle(title);

    QPainter painter;
    if (!painter.begin(&svg))
        fail(QStringLiteral("cannot draw"), path);
    draw(painter);
    painter.end();
    if (!file.commit())
        fail(QStringLiteral("cannot write"), path);
}

} // namespace velmora::art::image_files
