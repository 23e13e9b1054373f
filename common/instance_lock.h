// Named single-instance locks (stand-in for named mutexes): flock on a file named
// after the lock in $XDG_RUNTIME_DIR or the temporary directory.
#pragma once
#include <string>

namespace q {

class InstanceLock {
public:
    InstanceLock() = default;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock() { release(); }

    enum class Result { Acquired, AlreadyHeld, Error };
    Result acquire(const std::string& name);
    void release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace q
