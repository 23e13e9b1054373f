// `quelon34 --dump FILE` in a window: the state dump of the headless runner,
// written while the game runs, each time the process gets SIGUSR1. The file is
// replaced whole (written beside it, then renamed), so that a reader that
// removed it and sent the signal sees either nothing yet or a complete dump.
// Off unless the option is given. The dump adds a `window` key: where the
// window shows the picture, the menu strip's items and the open dialog's
// controls, in window units, as last drawn.
#pragma once
#include <atomic>
#include <string>

#include "platform/signal_waiter.h"

namespace q {

struct Engine;
class Window;

class WindowDump {
public:
    // Blocks SIGUSR1 for the calling thread and every thread it starts later,
    // and starts the thread that waits for it; call before any other thread.
    explicit WindowDump(std::string path);
    WindowDump(const WindowDump&) = delete;
    WindowDump& operator=(const WindowDump&) = delete;

    // The window whose main loop a request wakes.
    void wake(Window& window) { wake_.store(&window); }
    // Main thread: writes the dump when one was asked for since the last call.
    void serve(Engine& eng);

private:
    std::string path_;
    std::atomic<Window*> wake_{nullptr};
    std::atomic<bool> requested_{false};
    SignalWaiter waiter_;  // last: its thread uses the members above
};

}  // namespace q
