#pragma once

#include <QImage>
#include <QString>

#include <vector>

// Writes a Windows icon file with palette (indexed) images and an
// AND mask, the form older shells and resource compilers expect.
namespace velmora::art::ico_file {

struct Entry {
    QImage image;     // any size up to 255, alpha decides the mask
    int bitsPerPixel; // 4 or 8
};

void write(const QString& path, const std::vector<Entry>& entries);

} // namespace velmora::art::ico_file
