#pragma once

#include <QImage>
#include <QList>
#include <QRgb>

#include <cstdint>
#include <vector>

// Reduces an icon to a small palette for the indexed ICO images.
namespace velmora::art::colour_quantizer {

struct IndexedImage {
    int width = 0;
    int height = 0;
    QList<QRgb> palette;
    std::vector<std::uint8_t> indices; // row-major, top row first
    std::vector<bool> transparent;     // same layout as indices
};

// Pixels under half opacity become transparent; the rest keep their
// colour if it fits, else the median-cut colour nearest to it.
IndexedImage quantize(const QImage& image, int maxColours);

} // namespace velmora::art::colour_quantizer
