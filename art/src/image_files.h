#pragma once

#include <QImage>
#include <QString>

// Writers throw std::runtime_error so a half-written art set never
// passes silently.
namespace image_files {

void makeDirectory(const QString& path);

// Opaque 24-bit BMP: the skin loader expects plain RGB without alpha.
void saveBmp24(const QImage& image, const QString& path);

void savePng(const QImage& image, const QString& path);

} // namespace image_files
