#include "tools/velmora-cli/progress_line.h"

#include <chrono>
#include <utility>

namespace velmora::cli {

namespace {

std::string grouped(std::size_t number) {
    std::string digits = std::to_string(number);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return digits;
}

} // namespace

// Columns a text may take: a character outside ASCII counts as two, as a
// wide one does, so that a line measured here is never wider than said.
std::size_t columnsAtMost(std::string_view text) {
    std::size_t columns = 0;
    for (const char byte : text) {
        const auto b = static_cast<unsigned char>(byte);
        if (b < 0x80)
            ++columns;
        else if ((b & 0xC0) != 0x80)
            columns += 2;
    }
    return columns;
}

std::string progressText(std::size_t done, std::size_t total, double filesPerSecond,
                         std::string_view folder, std::size_t width) {
    std::string text = grouped(done) + " of " + grouped(total) + " files, " +
                       grouped(static_cast<std::size_t>(filesPerSecond + 0.5)) + " files/s: ";
    // The last column stays free: a line that fills it wraps on some
    // terminals, and the carriage return would then go back to the wrong one.
    const std::size_t room = width > text.size() + 1 ? width - text.size() - 1 : 0;
    if (width == 0 || columnsAtMost(folder) <= room)
        return text.append(folder);
    constexpr std::string_view kCut = "...";
    if (room <= kCut.size())
        return text.append(kCut.substr(0, room));
    // The folder's end, which names it best, cut at a character's start.
    std::size_t from = folder.size();
    while (from > 0) {
        std::size_t start = from - 1;
        while (start > 0 && (static_cast<unsigned char>(folder[start]) & 0xC0) == 0x80)
            --start;
        if (columnsAtMost(folder.substr(start)) > room - kCut.size())
            break;
        from = start;
    }
    return text.append(kCut).append(folder.substr(from));
}

ProgressLine::ProgressLine(std::function<void(std::string_view)> write, std::string folder,
                           std::size_t width, Clock::time_point start)
    : write_(std::move(write)), folder_(std::move(folder)), width_(width), start_(start) {}

void ProgressLine::update(std::size_t done, std::size_t total, Clock::time_point now) {
    const auto elapsed = now - start_;
    if (elapsed < kQuietFor)
        return;
    const double seconds = std::chrono::duration<double>(elapsed).count();
    const std::string text =
        progressText(done, total, static_cast<double>(done) / seconds, folder_, width_);
    // Spaces over what a longer line before left, so no escape sequence is
    // needed: a Windows console may not take one. While the folder stays the
    // same the lengths differ by ASCII digits alone; a new folder clears the
    // line first.
    if (folderChanged_)
        clear();
    folderChanged_ = false;
    std::string line = "\r" + text;
    if (text.size() < shownLength_)
        line.append(shownLength_ - text.size(), ' ');
    shownLength_ = text.size();
    shownColumns_ = columnsAtMost(text);
    write_(line);
}

void ProgressLine::showFolder(std::string folder) {
    if (folder == folder_)
        return;
    folder_ = std::move(folder);
    folderChanged_ = true;
}

void ProgressLine::clear() {
    if (shownLength_ == 0)
        return;
    write_("\r" + std::string(shownColumns_, ' ') + "\r");
    shownLength_ = 0;
    shownColumns_ = 0;
}

} // namespace velmora::cli
