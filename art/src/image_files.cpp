#include "image_files.h"

#include <QDir>

#include <stdexcept>

namespace image_files {

namespace {

[[noreturn]] void fail(const QString& what, const QString& path)
{
    throw std::runtime_error((what + QStringLiteral(": ") + path).toStdString());
}

} // namespace

void makeDirectory(const QString& path)
{
    if (!QDir().mkpath(path))
        fail(QStringLiteral("cannot create directory"), path);
}

void saveBmp24(const QImage& image, const QString& path)
{
    // RGB888 carries no alpha channel, so Qt writes 24 bits per pixel.
    if (!image.convertToFormat(QImage::Format_RGB888).save(path, "BMP"))
        fail(QStringLiteral("cannot write"), path);
}

void savePng(const QImage& image, const QString& path)
{
    if (!image.save(path, "PNG"))
        fail(QStringLiteral("cannot write"), path);
}

} // namespace image_files
