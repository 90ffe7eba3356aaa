#pragma once

#include <functional>

namespace velmora::qt {
class TMainForm;
}

namespace velmora::app {

// The whole program, from the application object to the end of the event
// loop. beforeShow lets a caller watch the main window come up.
int run(int argc, char* argv[], const std::function<void(qt::TMainForm&)>& beforeShow = {});

} // namespace velmora::app
