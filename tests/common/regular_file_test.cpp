// Files that must be regular files: a named pipe where a game file, the
// registry file or a written file's name is expected is refused at once with
// the reason, never waited on, and never replaced.
#include "common/regular_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "common/file_access.h"
#include "common/game_path.h"
#include "common/registry_store.h"
#include "common/temp_dir.h"

namespace q {
namespace {

using test::TempDir;

// Runs `call` and says whether it came back within seconds; a call stuck in the
// open of the pipe is set free by opening its other end, so the test ends.
bool returns_at_once(const std::string& fifo, const std::function<void()>& call) {
    std::future<void> done = std::async(std::launch::async, call);
    if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready) return true;
    int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
    done.wait();
    return false;
}

TEST(RegularFile, APipeWhereAFileIsReadIsRefusedWithoutWaiting) {
    TempDir dir;
    const std::string fifo = dir / "QUELON34.MCG";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* what;
        std::function<bool()> reads;
    };
    const std::vector<Case> cases = {
        {"read_game_file", [&] { std::vector<uint8_t> b; return bool(read_game_file(fifo, b)); }},
        {"open_game_file", [&] {
             FILE* f = open_game_file(dir / "quelon34.mcg");
             if (f) std::fclose(f);
             return f != nullptr;
         }},
        {"game_file_size", [&] { return game_file_size(fifo).has_value(); }},
        {"read_game_file_at", [&] { uint8_t b[4]; return bool(read_game_file_at(fifo, 0, b, 0)); }},
        {"write_game_file_at", [&] { return write_game_file_at(fifo, 0, reinterpret_cast<const uint8_t*>("x"), 0); }},
        {"the registry file", [&] { RegistryStore r; return bool(r.load(fifo)); }},
    };
    for (const Case& c : cases) {
        bool read = true;
        EXPECT_TRUE(returns_at_once(fifo, [&] { read = c.reads(); })) << c.what << " waited on the pipe";
        EXPECT_FALSE(read) << c.what;
    }
    std::vector<uint8_t> bytes;
    Status read = read_game_file(fifo, bytes);
    EXPECT_EQ(read.message(), fifo + ": cannot be read: is not a regular file (a pipe, a device or a socket)");
    RegistryStore r;
    Status loaded = r.load(fifo);
    EXPECT_NE(loaded.message().find("QUELON34.MCG: cannot read: is not a regular file"), std::string::npos)
        << loaded.message();
}

TEST(RegularFile, TheOpenedFileReadsAsUsual) {
    TempDir dir;
    dir.write("a.bin", "abc");
    struct stat st;
    int fd = open_regular_file((dir / "a.bin").c_str(), O_RDONLY, &st);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(st.st_size, 3);
    EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << "reads block as on any file";
    ::close(fd);
    dir.mkdir("sub");
    EXPECT_EQ(open_regular_file((dir / "sub").c_str(), O_RDONLY), -1);
    EXPECT_EQ(errno, EISDIR);
    EXPECT_EQ(open_regular_file((dir / "none").c_str(), O_RDONLY), -1);
    EXPECT_EQ(errno, ENOENT);
}

// A written file goes to a temporary name and is renamed over the target: a
// pipe, a device or a folder under the target's name would be replaced by a
// plain file (as root, `-o /dev/null` would replace the system's null device).
TEST(RegularFile, AnAtomicWriteReplacesOnlyAFileOrNothing) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    dir.mkdir("folder");
    ASSERT_EQ(::symlink("/dev/null", (dir / "null-link").c_str()), 0);
    dir.write("old", "old");
    const uint8_t bytes[] = {'n', 'e', 'w'};
    struct Case {
        const char* name;
        bool written;
    } cases[] = {{"pipe", false}, {"folder", false}, {"null-link", false}, {"old", true}, {"new", true}};
    for (const Case& c : cases) {
        Status st = write_file_atomic(dir / c.name, bytes, sizeof bytes);
        EXPECT_EQ(bool(st), c.written) << c.name << ": " << st.message();
        struct stat s;
        ASSERT_EQ(::lstat((dir / c.name).c_str(), &s), 0) << c.name;
        if (c.written) {
            EXPECT_EQ(test::read_text(dir / c.name), "new") << c.name;
        } else {
            EXPECT_FALSE(S_ISREG(s.st_mode)) << c.name << " was replaced";
            EXPECT_NE(st.message().find(c.name), std::string::npos) << st.message();
            EXPECT_NE(st.message().find("not replaced"), std::string::npos) << st.message();
        }
    }
    EXPECT_EQ(list_files(dir.path()), (std::vector<std::string>{"new", "old"})) << "no temporary file is left";
}

}  // namespace
}  // namespace q
