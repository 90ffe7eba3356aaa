/*
 * Shows a count as progress on a window's taskbar button, through a shell object made on the first
 * show and released by the destructor.
 */
#include "ui/win32/taskbar_progress.h"

#include <shobjidl.h>

namespace velmora::win32 {

TaskbarProgress::~TaskbarProgress() {
    if (list_ != nullptr)
        list_->Release();
}

void TaskbarProgress::show(std::size_t done, std::size_t total) {
    if (!tried_) {
        // Made at first use: by then the taskbar knows the window's button.
        tried_ = true;
        void* list = nullptr;
        if (SUCCEEDED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER,
                                       IID_ITaskbarList3, &list))) {
            list_ = static_cast<ITaskbarList3*>(list);
            // The object must be initialised before its other methods are used.
            if (FAILED(list_->HrInit())) {
                list_->Release();
                list_ = nullptr;
            }
        }
    }
    if (list_ == nullptr)
        return;
    if (total == 0) {
        list_->SetProgressState(window_, TBPF_NOPROGRESS);
        return;
    }
    list_->SetProgressState(window_, TBPF_NORMAL);
    list_->SetProgressValue(window_, done, total);
}

} // namespace velmora::win32
