// SIGTERM, SIGINT and SIGHUP as requests to end the program: blocked in every
// thread from construction on (so build this before any thread starts) and read
// from a signalfd by the main thread's event loop, so a logout or a Ctrl+C ends
// the game as a confirmed exit instead of killing it mid-write.
#pragma once
#include <signal.h>

namespace q {

class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // True once for each stop signal that has arrived since the last call.
    bool take();

private:
    int fd_ = -1;
    sigset_t previous_{};
};

}  // namespace q
