// A process signal served on a thread of its own instead of in a handler: the
// signal is blocked for every thread, and the waiter takes it with sigwait and
// calls back in ordinary code (where locks and allocation are allowed).
#pragma once
#include <atomic>
#include <functional>
#include <thread>

namespace q {

class SignalWaiter {
public:
    // Blocks `signal` for the calling thread and so for every thread it starts
    // later: construct it before any other thread exists. Each arrival of the
    // signal calls `on_signal` on the waiter's thread.
    SignalWaiter(int signal, std::function<void()> on_signal);
    ~SignalWaiter();
    SignalWaiter(const SignalWaiter&) = delete;
    SignalWaiter& operator=(const SignalWaiter&) = delete;

private:
    void wait_loop();

    int signal_;
    std::function<void()> on_signal_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// The signal tests ask the windowed engine for its state dump with.
int dump_request_signal();

}  // namespace q
