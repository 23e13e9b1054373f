/*
 * Checks that a named lock excludes other holders, in another process as well as in the same one,
 * and that it comes free when its holder ends. LockHolder forks a child that claims the name, and
 * two pipes keep parent and child in step, so no test relies on sleeping. The InstanceLockTest
 * fixture points XDG_RUNTIME_DIR at a TempDir before a child is forked; the child inherits it, and
 * both sides then use the same lock file.
 */
#include "common/instance_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "common/temp_dir.h"

namespace q {
namespace {

// Runs a child process that takes the lock, reports on a pipe and holds the lock
// until the parent closes the other pipe.
class LockHolder {
public:
    // Returns only after the child has reported, so acquired() is final by then. If a pipe cannot
    // be made, no child is started and acquired() stays false.
    explicit LockHolder(const std::string& name) {
        int ready[2], hold[2];
        if (::pipe(ready) != 0 || ::pipe(hold) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(hold[1]);
            // Lives until _exit, which runs no destructors, so the lock ends with the process and
            // not through a release.
            InstanceLock lock;
            char status = lock.acquire(name) == InstanceLock::Claim::Acquired ? 'y' : 'n';
            (void)!::write(ready[1], &status, 1);
            // Nothing is ever written to this pipe. The read ends at end of file, which comes only
            // when every write end is closed; that is why the child closed its own copy of hold[1]
            // first.
            char c;
            (void)!::read(hold[0], &c, 1);  // returns when the parent closes its end
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(hold[0]);
        hold_ = hold[1];
        char status = 0;
        // The parent has closed its copy of the write end, so a child that dies early gives a read
        // of 0 bytes and not a hang.
        acquired_ = ::read(ready[0], &status, 1) == 1 && status == 'y';
        ::close(ready[0]);
    }
    ~LockHolder() { stop(); }
    bool acquired() const { return acquired_; }
    // The pipe must be closed before waitpid, or the child would wait for the parent and the
    // parent for the child. Both members go back to -1, so the destructor can call this again
    // after an explicit stop.
    void stop() {
        if (hold_ >= 0) ::close(hold_);
        hold_ = -1;
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    // The signal ends the child without any cleanup of its own; stop then waits until it is gone,
    // so the lock can be tried at once.
    void kill() {
        if (pid_ > 0) ::kill(pid_, SIGKILL);
        stop();
    }

private:
    pid_t pid_ = -1;
    int hold_ = -1;
    bool acquired_ = false;
};

class InstanceLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* v = std::getenv("XDG_RUNTIME_DIR")) saved = v;
        ::setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
    }
    void TearDown() override {
        if (saved) ::setenv("XDG_RUNTIME_DIR", saved->c_str(), 1);
        else ::unsetenv("XDG_RUNTIME_DIR");
    }
    test::TempDir dir;
    // Empty when the variable was not set, in which case TearDown removes it again.
    std::optional<std::string> saved;
};

TEST_F(InstanceLockTest, HeldByAnotherProcessUntilItEnds) {
    LockHolder child("StudioQuelonQuelon34");
    ASSERT_TRUE(child.acquired());
    InstanceLock lock;
    EXPECT_EQ(lock.acquire("StudioQuelonQuelon34"), InstanceLock::Claim::AlreadyHeld);
    EXPECT_FALSE(lock.held());
    EXPECT_EQ(lock.acquire("Quelon_Update"), InstanceLock::Claim::Acquired);  // other names are free
    child.stop();
    // The same object that was refused before, and has since claimed another name, can claim this
    // one once the child is gone.
    EXPECT_EQ(lock.acquire("StudioQuelonQuelon34"), InstanceLock::Claim::Acquired);
    EXPECT_TRUE(lock.held());
}

TEST_F(InstanceLockTest, AKilledHolderFreesTheLock) {
    LockHolder child("StudioQuelonQuelon34");
    ASSERT_TRUE(child.acquired());
    child.kill();
    InstanceLock lock;
    EXPECT_EQ(lock.acquire("StudioQuelonQuelon34"), InstanceLock::Claim::Acquired);
}

TEST_F(InstanceLockTest, ReleaseLetsTheNextHolderIn) {
    // Both objects live in one process, so a lock counted per process, such as a POSIX fcntl lock,
    // would wrongly let the second one in.
    InstanceLock first, second;
    ASSERT_EQ(first.acquire("StudioQuelonQuelon34"), InstanceLock::Claim::Acquired);
    EXPECT_EQ(InstanceLock::path_for("StudioQuelonQuelon34"), dir / "StudioQuelonQuelon34.lock");
    EXPECT_EQ(second.acquire("StudioQuelonQuelon34"), InstanceLock::Claim::AlreadyHeld);
    first.release();
    EXPECT_EQ(second.acquire("StudioQuelonQuelon34"), InstanceLock::Claim::Acquired);
}

TEST_F(InstanceLockTest, FallsBackToTheTempFolderAndKeepsNamesInside) {
    dir.mkdir("tmp");
    std::optional<std::string> saved_tmp;
    if (const char* v = std::getenv("TMPDIR")) saved_tmp = v;
    ::setenv("XDG_RUNTIME_DIR", (dir / "gone").c_str(), 1);
    ::setenv("TMPDIR", (dir / "tmp").c_str(), 1);
    // Slash and backslash each become '_' while dots stay, so ".." is only part of a file name and
    // no step upwards.
    EXPECT_EQ(InstanceLock::path_for("a/../b\\c"), dir / "tmp/a_.._b_c.lock");
    InstanceLock lock;
    // Taken as a path, this name would lead into a folder that does not exist; the claim works
    // because it becomes a plain file name in tmp.
    Result<InstanceLock::Claim> claim = lock.acquire("../../nonexistent-folder/x");
    ASSERT_TRUE(claim) << claim.message();
    EXPECT_EQ(*claim, InstanceLock::Claim::Acquired);
    if (saved_tmp) ::setenv("TMPDIR", saved_tmp->c_str(), 1);
    else ::unsetenv("TMPDIR");
}

}  // namespace
}  // namespace q
