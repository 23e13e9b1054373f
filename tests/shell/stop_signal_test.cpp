// The windowed engine ended by a stop signal (a logout's SIGTERM, a terminal's
// Ctrl+C or hang-up): a confirmed exit, with the system save written, and no
// question that nobody is there to answer.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "support/run_program.h"

namespace q {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Polls every 10 ms and returns true as soon as the path exists. The file is looked for before the
// deadline is checked, so one that appears during the last sleep still counts.
bool wait_for_file(const fs::path& file, int timeout_ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!fs::exists(file)) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

TEST(SdlStopSignals, EachEndsTheWindowedEngineAsAConfirmedExitWithTheSystemSaveWritten) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    // Each signal gets its own copy of the install and its own process, so a save left by one run
    // can't satisfy the next.
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        const fs::path root = test::fresh_temp_dir("stop-signal");
        fs::copy(fs::path(test::binary_dir()) / "demo" / "install", root, fs::copy_options::recursive);
        const fs::path save = root / "0" / "SAV" / "QUELON34.SAV";
        // With the old save gone, its reappearance tells that the started engine has got far
        // enough to write it, and the signal is sent only after that.
        fs::remove(save);
        test::ProgramRun run;
        run.program = test::program_path("quelon34");
        run.args = {"--game", (root / "0").string(), "--registry", (root / "registry.reg").string()};
        // Settings go to the temporary tree instead of the user's own, and SDL's dummy audio
        // driver needs no sound device.
        run.env = {{"XDG_CONFIG_HOME", (root / "config").string()}, {"SDL_AUDIODRIVER", "dummy"}};
        const pid_t pid = test::start_program(run, root / "out.txt", root / "err.txt");
        ASSERT_TRUE(wait_for_file(save, 30000)) << "the engine did not start: " << test::read_text(root / "err.txt");
        // A full day back leaves no doubt from coarse file times: any write at the exit gives a
        // clearly later stamp.
        const auto long_ago = fs::file_time_type::clock::now() - std::chrono::hours(24);
        fs::last_write_time(save, long_ago);  // only the write at the exit makes it new
        const auto sent = Clock::now();
        kill(pid, signal);
        // The wait allows 20 s, well above the 5 s checked below, so an exit that takes 8 s is
        // still collected and reported with its status and its time.
        const int status = test::finish_program(pid, 20000);
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent).count();
        EXPECT_EQ(status, 0) << strsignal(signal) << "; stderr: " << test::read_text(root / "err.txt");
        EXPECT_GT(fs::last_write_time(save), long_ago) << strsignal(signal) << ": the system save was not written at the exit";
        EXPECT_LT(took, 5000) << strsignal(signal);
        std::printf("%s: ended %lld ms after the signal\n", strsignal(signal), static_cast<long long>(took));
        fs::remove_all(root);
    }
}

}  // namespace
}  // namespace q
