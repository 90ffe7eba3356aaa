/*
 * Reduces an image to a palette, one palette index per pixel and a mask of clear pixels. quantize
 * counts the distinct colours; if they fit they become the palette, otherwise medianCut keeps
 * splitting the box with the widest channel and averages each box into one entry. nearest then
 * maps the pixels to entries. Colours taken from the hash are sorted before use, so equal images
 * give equal results.
 */
#include "art/src/colour_quantizer.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <limits>

namespace velmora::art::colour_quantizer {

namespace {

struct WeightedColour {
    QRgb colour;
    int count;
};

using Box = std::vector<WeightedColour>;

int channel(QRgb colour, int which) {
    switch (which) {
    case 0:
        return qRed(colour);
    case 1:
        return qGreen(colour);
    default:
        return qBlue(colour);
    }
}

struct Spread {
    int channel = 0;
    int range = 0;
};

// Needs a box that is not empty, as the iterators are dereferenced. On a tie the earlier of red,
// green and blue wins, and a box of one colour gives range 0.
Spread widestChannel(const Box& box) {
    Spread widest;
    for (int which = 0; which < 3; ++which) {
        const auto [low, high] = std::minmax_element(
            box.begin(), box.end(), [which](const WeightedColour& a, const WeightedColour& b) {
                return channel(a.colour, which) < channel(b.colour, which);
            });
        const int range = channel(high->colour, which) - channel(low->colour, which);
        if (range > widest.range)
            widest = {which, range};
    }
    return widest;
}

// Splits at the pixel-weighted median so busy colours get their own entries.
std::pair<Box, Box> split(Box box) {
    const int which = widestChannel(box).channel;
    std::stable_sort(box.begin(), box.end(),
                     [which](const WeightedColour& a, const WeightedColour& b) {
                         return channel(a.colour, which) < channel(b.colour, which);
                     });
    long total = 0;
    for (const auto& entry : box)
        total += entry.count;
    long running = 0;
    auto cut = box.begin() + 1;
    // Stops before the last entry, so a box of two or more colours leaves at least one on each
    // side. Counts 5, 1, 1, 1 (total 8) cut after the first, as 5 * 2 >= 8; counts 1, 1, 1, 5 cut
    // before the last.
    for (auto it = box.begin(); it + 1 != box.end(); ++it) {
        running += it->count;
        cut = it + 1;
        if (running * 2 >= total)
            break;
    }
    return {Box(box.begin(), cut), Box(cut, box.end())};
}

QRgb average(const Box& box) {
    std::array<long, 3> sums{};
    long total = 0;
    for (const auto& entry : box) {
        for (int which = 0; which < 3; ++which)
            sums[which] += long(channel(entry.colour, which)) * entry.count;
        total += entry.count;
    }
    // The division drops the fraction: red 10 on three pixels and 20 on one gives 50 / 4 = 12.
    return qRgb(int(sums[0] / total), int(sums[1] / total), int(sums[2] / total));
}

QList<QRgb> medianCut(Box all, int maxColours) {
    std::vector<Box> boxes{std::move(all)};
    while (int(boxes.size()) < maxColours) {
        // One-colour boxes rank at -1, below those that can still be split, so when one is picked
        // there is nothing left to split and the loop ends early.
        auto widest = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
            return (a.size() > 1 ? widestChannel(a).range : -1) <
                   (b.size() > 1 ? widestChannel(b).range : -1);
        });
        if (widest->size() < 2)
            break;
        auto [first, second] = split(std::move(*widest));
        *widest = std::move(first);
        // Comes after *widest is refilled, since push_back may reallocate boxes and leave widest
        // dangling.
        boxes.push_back(std::move(second));
    }
    QList<QRgb> palette;
    for (const auto& box : boxes)
        palette.append(average(box));
    return palette;
}

// The index is returned as one byte, so a palette may hold at most 256 entries. Equal distances
// keep the lower index.
std::uint8_t nearest(const QList<QRgb>& palette, QRgb colour) {
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (int index = 0; index < palette.size(); ++index) {
        int distance = 0;
        for (int which = 0; which < 3; ++which) {
            const int delta = channel(palette[index], which) - channel(colour, which);
            distance += delta * delta;
        }
        if (distance < bestDistance) {
            bestDistance = distance;
            best = index;
        }
    }
    return std::uint8_t(best);
}

} // namespace

IndexedImage quantize(const QImage& source, int maxColours) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    IndexedImage result;
    result.width = image.width();
    result.height = image.height();

    // Keys have their alpha forced to 255, so 0x80102030 and 0xff102030 count as one colour;
    // nearest compares only red, green and blue.
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QRgb pixel = image.pixel(x, y); qAlpha(pixel) >= 128)
                ++counts[pixel | 0xff000000u];

    if (counts.size() <= maxColours) {
        result.palette = counts.keys();
        std::sort(result.palette.begin(), result.palette.end());
    } else {
        Box all;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            all.push_back({it.key(), it.value()});
        // Hash order varies between runs; a fixed order keeps the file stable.
        std::sort(all.begin(), all.end(), [](const WeightedColour& a, const WeightedColour& b) {
            return a.colour < b.colour;
        });
        result.palette = medianCut(std::move(all), maxColours);
    }

    // Both lists grow row by row in step, so pixel (x, y) sits at y * width + x in each: with
    // width 16, pixel (3, 2) is entry 35.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            const bool clear = qAlpha(pixel) < 128;
            // Clear pixels are masked out; black keeps them neutral under the mask.
            result.indices.push_back(nearest(result.palette, clear ? qRgb(0, 0, 0) : pixel));
            result.transparent.push_back(clear);
        }
    }
    return result;
}

} // namespace velmora::art::colour_quantizer
