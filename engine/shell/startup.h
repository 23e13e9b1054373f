// Program start-up: the single-instance lock, the probe, paths and data, the
// window, initialisation and the start of the game thread.
#pragma once

namespace q {

struct Engine;
class InstanceLock;

enum class StartOutcome {
    Running,         // the game thread runs; run the message loop next
    AlreadyRunning,  // another copy holds the lock (said in one line on stderr): exit with status 1
    Failed,          // start-up ended (its message was shown): exit with status 0
    NoDevices,       // no display or sound system to play on (said on stderr and in the box)
};

inline constexpr const char* kInstanceLockName = "StudioQuelonQuelon34";

// `lock` is the single-instance lock to take; none for runs that never touch
// the game's own saves (headless runs).
StartOutcome start_engine(Engine& eng, InstanceLock* lock);

// The message for a probe result below 0x500.
const char* directx_missing_text(unsigned version);

}  // namespace q
