/*
 * Takes one blocked signal with sigwait in a loop on its own thread and runs the callback there,
 * until the destructor sets stopping_, wakes that thread and joins it.
 */
#include "platform/signal_waiter.h"

#include <pthread.h>
#include <signal.h>

namespace q {
namespace {

sigset_t only(int signal) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    return set;
}

}  // namespace

int dump_request_signal() { return SIGUSR1; }

SignalWaiter::SignalWaiter(int signal, std::function<void()> on_signal)
    : signal_(signal), on_signal_(std::move(on_signal)) {
    sigset_t set = only(signal_);
    // Must come before the thread starts: a new thread inherits the mask, and sigwait needs the
    // signal blocked.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    thread_ = std::thread([this] { wait_loop(); });
}

// The waiter is woken by the same signal, sent to it alone.
SignalWaiter::~SignalWaiter() {
    // Set before the signal is sent, so that the woken loop returns instead of calling back.
    stopping_.store(true);
    pthread_kill(thread_.native_handle(), signal_);
    thread_.join();
}

void SignalWaiter::wait_loop() {
    sigset_t set = only(signal_);
    for (;;) {
        int got = 0;
        if (sigwait(&set, &got) != 0) continue;
        if (stopping_.load()) return;
        on_signal_();
    }
}

}  // namespace q
