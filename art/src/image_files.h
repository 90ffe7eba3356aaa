#pragma once

#include <QImage>
#include <QString>

#include <functional>

class QPainter;

// Writers throw std::runtime_error so a half-written art set never
// passes silently.
namespace velmora::art::image_files {

void makeDirectory(const QString& path);

// Opaque 24-bit BMP: the skin loader expects plain RGB without alpha.
void saveBmp24(const QImage& image, const QString& path);

void savePng(const QImage& image, const QString& path);

// A size x size SVG drawn by `draw` in the same units.
void saveSvg(const QString& path, int size, const QString& title,
             const std::function<void(QPainter&)>& draw);

} // namespace velmora::art::image_files
