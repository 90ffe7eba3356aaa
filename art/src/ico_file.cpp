/*
 * Packs images into one Windows icon file, assembled in memory and written in a single call. Each
 * entry first becomes a resource made of a header, a palette, colour rows and mask rows, with both
 * sets of rows packed from one quantized copy so that they agree pixel for pixel. The directory
 * precedes the resources in the file but needs their sizes, so the resources are built first.
 */
#include "art/src/ico_file.h"

#include "art/src/colour_quantizer.h"

#include <QByteArray>
#include <QFile>

#include <cstdint>
#include <stdexcept>

namespace velmora::art::ico_file {

namespace {

constexpr int directoryHeaderSize = 6;
constexpr int directoryEntrySize = 16;
constexpr int bitmapHeaderSize = 40;

void put16(QByteArray& out, std::uint16_t value) {
    out.append(char(value & 0xff));
    out.append(char(value >> 8));
}

void put32(QByteArray& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.append(char((value >> shift) & 0xff));
}

// Rounds a row up to whole 32-bit words: 48 pixels at 1 bit give 79 / 32 = 2 words, so 8 bytes
// rather than 6.
int rowBytes(int width, int bitsPerPixel) {
    return ((width * bitsPerPixel + 31) / 32) * 4;
}

// Pixel rows are stored bottom row first, each padded to four bytes.
QByteArray colourBits(const colour_quantizer::IndexedImage& indexed, int bitsPerPixel) {
    const int stride = rowBytes(indexed.width, bitsPerPixel);
    QByteArray out;
    for (int y = indexed.height - 1; y >= 0; --y) {
        QByteArray row(stride, '\0');
        for (int x = 0; x < indexed.width; ++x) {
            const std::uint8_t index = indexed.indices[std::size_t(y * indexed.width + x)];
            // At 4 bits two pixels share a byte, the left one in the high half: indices 3 and 10
            // give 0x3a. The OR needs a row that starts as zeros and indices below 16.
            if (bitsPerPixel == 8)
                row[x] = char(index);
            else
                row[x / 2] = char(row[x / 2] | (x % 2 == 0 ? index << 4 : index));
        }
        out.append(row);
    }
    return out;
}

// A set bit lets the screen show through.
QByteArray maskBits(const colour_quantizer::IndexedImage& indexed) {
    const int stride = rowBytes(indexed.width, 1);
    QByteArray out;
    for (int y = indexed.height - 1; y >= 0; --y) {
        QByteArray row(stride, '\0');
        // Eight pixels share a byte, the leftmost in the top bit: x = 10 sets 0x80 >> 2 = 0x20 in
        // byte 1.
        for (int x = 0; x < indexed.width; ++x)
            if (indexed.transparent[std::size_t(y * indexed.width + x)])
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        out.append(row);
    }
    return out;
}

QByteArray imageResource(const QImage& image, int bitsPerPixel) {
    const int paletteSize = 1 << bitsPerPixel;
    const auto indexed = colour_quantizer::quantize(image, paletteSize);
    const QByteArray colours = colourBits(indexed, bitsPerPixel);
    const QByteArray mask = maskBits(indexed);

    QByteArray out;
    put32(out, bitmapHeaderSize);
    put32(out, std::uint32_t(image.width()));
    put32(out, std::uint32_t(image.height() * 2)); // colour rows plus mask rows
    put16(out, 1);
    put16(out, std::uint16_t(bitsPerPixel));
    put32(out, 0); // uncompressed
    put32(out, std::uint32_t(colours.size() + mask.size()));
    put32(out, 0);
    put32(out, 0);
    put32(out, std::uint32_t(paletteSize));
    put32(out, 0);
    // The header announces paletteSize colours and the pixel rows start right after them, so a
    // shorter palette is filled up with zero entries.
    for (int index = 0; index < paletteSize; ++index) {
        const QRgb colour = index < indexed.palette.size() ? indexed.palette[index] : 0;
        out.append(char(qBlue(colour)));
        out.append(char(qGreen(colour)));
        out.append(char(qRed(colour)));
        out.append('\0');
    }
    out.append(colours);
    out.append(mask);
    return out;
}

} // namespace

void write(const QString& path, const std::vector<Entry>& entries) {
    std::vector<QByteArray> resources;
    for (const auto& entry : entries) {
        // colourBits packs every depth other than 8 as 4 bits, so others must stop here. The throw
        // comes before the file is opened, which leaves an existing icon untouched.
        if (entry.bitsPerPixel != 4 && entry.bitsPerPixel != 8)
            throw std::invalid_argument("icon images must be 4 or 8 bits per pixel");
        resources.push_back(imageResource(entry.image, entry.bitsPerPixel));
    }

    QByteArray out;
    put16(out, 0);
    put16(out, 1); // icon, not cursor
    put16(out, std::uint16_t(entries.size()));

    // Offsets count from the start of the file: with two entries the first resource begins at 6 +
    // 2 * 16 = 38 and the second at 38 plus the first one's size. The resources must therefore be
    // appended in entry order.
    std::uint32_t offset = directoryHeaderSize + directoryEntrySize * std::uint32_t(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const QImage& image = entries[i].image;
        const int bits = entries[i].bitsPerPixel;
        out.append(char(image.width() & 0xff));
        out.append(char(image.height() & 0xff));
        out.append(char(bits == 4 ? 16 : 0)); // 0 means 256 or more colours
        out.append('\0');
        put16(out, 1);
        put16(out, std::uint16_t(bits));
        put32(out, std::uint32_t(resources[i].size()));
        put32(out, offset);
        offset += std::uint32_t(resources[i].size());
    }
    for (const auto& resource : resources)
        out.append(resource);

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size())
        throw std::runtime_error(("cannot write: " + path).toStdString());
}

} // namespace velmora::art::ico_file
