#pragma once

#include <functional>

class TMainForm;

// The whole program, from the application object to the end of the event
// loop. beforeShow lets a caller watch the main window come up.
int velmoraMain(int argc, char* argv[], const std::function<void(TMainForm&)>& beforeShow = {});
