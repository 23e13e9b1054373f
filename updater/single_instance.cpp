/*
 * Takes the first lock into `held`, then tries the second and lets it go at once; only AlreadyHeld
 * stops the updater.
 */
#include "updater/single_instance.h"

namespace q {

InstanceClaim claim_single_instance(InstanceLock& held, std::string& warning) {
    warning.clear();
    Result<InstanceLock::Claim> first = held.acquire("Quelon_Update");
    if (first == InstanceLock::Claim::AlreadyHeld) return InstanceClaim::OtherRunning;
    if (!first) warning = first.message();
    InstanceLock probe;
    Result<InstanceLock::Claim> second = probe.acquire("Quelon_UpdateCreate");
    if (second == InstanceLock::Claim::AlreadyHeld) {
        // The caller will not run, so it must not go on blocking others with the first lock.
        held.release();
        return InstanceClaim::OtherRunning;
    }
    if (!second && warning.empty()) warning = second.message();
    probe.release();
    return InstanceClaim::Alone;
}

}  // namespace q
