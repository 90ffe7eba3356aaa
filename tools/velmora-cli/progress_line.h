#pragma once
// One line on a terminal that tells how far a long pass is, rewritten in
// place, and taken away before anything else is written to the terminal.

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace velmora::cli {

// "12,345 of 300,000 files, 45,000 files/s: FOLDER", the folder's start cut
// to "..." where the line would not fit in width columns (0: no limit).
std::string progressText(std::size_t done, std::size_t total, double filesPerSecond,
                         std::string_view folder, std::size_t width);

// At least as many columns as the text takes on a terminal.
std::size_t columnsAtMost(std::string_view text);

class ProgressLine {
public:
    using Clock = std::chrono::steady_clock;
    // A pass over in less than this never shows the line.
    static constexpr auto kQuietFor = std::chrono::seconds(1);

    ProgressLine(std::function<void(std::string_view)> write, std::string folder, std::size_t width,
                 Clock::time_point start);

    void update(std::size_t done, std::size_t total, Clock::time_point now);
    // The folder the next lines name: in a tree, the one being worked on.
    void showFolder(std::string folder);
    // Before another line goes to the terminal, and at the end.
    void clear();

private:
    std::function<void(std::string_view)> write_;
    std::string folder_;
    std::size_t width_;
    Clock::time_point start_;
    std::size_t shownLength_ = 0; // bytes; 0 while nothing is shown
    std::size_t shownColumns_ = 0;
    bool folderChanged_ = false;
};

} // namespace velmora::cli
