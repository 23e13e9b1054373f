// Named single-instance locks (stand-in for named mutexes): flock on a file named
// after the lock in $XDG_RUNTIME_DIR or the temporary directory.
#pragma once
#include <string>

#include "common/result.h"

namespace q {

class InstanceLock {
public:
    InstanceLock() = default;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock() { release(); }

    enum class Claim { Acquired, AlreadyHeld };
    // AlreadyHeld when another holder (any process, or another InstanceLock of this
    // one) has the lock. Fails when the lock file cannot be used.
    Result<Claim> acquire(const std::string& name);
    void release();
    bool held() const { return fd_ >= 0; }

    // The lock file used for `name`.
    static std::string path_for(const std::string& name);

private:
    int fd_ = -1;
};

}  // namespace q
