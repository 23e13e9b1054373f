#include "updater/single_instance.h"

namespace q {

InstanceClaim claim_single_instance(InstanceLock& held, std::string& warning) {
    warning.clear();
    std::string error;
    switch (held.acquire("Quelon_Update", &error)) {
        case InstanceLock::Result::AlreadyHeld: return InstanceClaim::OtherRunning;
        case InstanceLock::Result::Error: warning = error; break;
        case InstanceLock::Result::Acquired: break;
    }
    InstanceLock probe;
    switch (probe.acquire("Quelon_UpdateCreate", &error)) {
        case InstanceLock::Result::AlreadyHeld: held.release(); return InstanceClaim::OtherRunning;
        case InstanceLock::Result::Error:
            if (warning.empty()) warning = error;
            break;
        case InstanceLock::Result::Acquired: break;
    }
    probe.release();
    return InstanceClaim::Alone;
}

}  // namespace q
