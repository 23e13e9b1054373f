/*
 * Keeps stop signals pending by blocking them, lets take() poll them through a descriptor, and
 * restores the earlier mask on destruction.
 */
#include "platform/sdl/stop_signals.h"

#include <sys/signalfd.h>
#include <unistd.h>

#include <pthread.h>

namespace q {
namespace {

sigset_t stop_set() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

}  // namespace

StopSignals::StopSignals() {
    const sigset_t set = stop_set();
    if (pthread_sigmask(SIG_BLOCK, &set, &previous_) != 0) return;
    // Without SFD_NONBLOCK, take() would stall its caller until a signal came.
    fd_ = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
}

StopSignals::~StopSignals() {
    if (fd_ >= 0) close(fd_);
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

bool StopSignals::take() {
    if (fd_ < 0) return false;
    signalfd_siginfo info;
    // With nothing pending, read returns -1, giving false; a successful read consumes one signal.
    return read(fd_, &info, sizeof info) == ssize_t(sizeof info);
}

}  // namespace q
