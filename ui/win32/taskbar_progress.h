// Progress on the window's taskbar button (ITaskbarList3). Where the shell
// offers no taskbar list, nothing is shown.
#pragma once

#include <windows.h>

#include <cstddef>

struct ITaskbarList3;

namespace velmora::win32 {

class TaskbarProgress {
public:
    explicit TaskbarProgress(HWND window) : window_(window) {}
    ~TaskbarProgress();
    TaskbarProgress(const TaskbarProgress&) = delete;
    TaskbarProgress& operator=(const TaskbarProgress&) = delete;

    // done of total; a total of 0 takes the progress away.
    void show(std::size_t done, std::size_t total);

private:
    HWND window_;
    ITaskbarList3* list_ = nullptr;
    bool tried_ = false;
};

} // namespace velmora::win32
