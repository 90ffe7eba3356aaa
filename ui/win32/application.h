// The application: start-up of the common controls and COM, the message
// loop, and the last-resort handler for exceptions that escape an event
// handler.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace velmora::win32 {

class Application {
public:
    using ExceptionReporter = std::function<void(const std::string& message)>;

    static constexpr const char* kTitle = "Velmora";

    // Once, before the first window. Throws std::runtime_error where the
    // common controls or COM cannot start.
    static void initialise();
    // Runs until terminate(); returns the exit code it was given.
    static int run();
    static void terminate(int exitCode = 0);
    // The accelerators the loop translates while `window` is active; null
    // takes them away.
    static void useKeys(HWND window, HACCEL keys);

    // Shows the message of an exception that escaped a handler in an error
    // box titled with the application's title; the program goes on.
    static void reportException(const std::string& message);
    // Replaces the error box, for tests.
    static void setExceptionReporter(ExceptionReporter reporter);
};

} // namespace velmora::win32
