// The updater's single-instance rule: it holds the lock "Quelon_Update" for its
// whole life and only probes "Quelon_UpdateCreate"; when either is held by another
// process it does not run.
#pragma once
#include <string>

#include "common/instance_lock.h"

namespace q {

enum class InstanceClaim { Alone, OtherRunning };

// On Alone, `held` keeps "Quelon_Update". A lock that cannot be made at all does not
// stop the updater; `warning` then says why.
InstanceClaim claim_single_instance(InstanceLock& held, std::string& warning);

}  // namespace q
