// The built `update --headless` on a temporary install: exit statuses, the
// printed title, text line and message boxes, and the files on disk.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

#include "common/instance_lock.h"
#include "common/registry_store.h"
#include "updater_fixture.h"

namespace q::test {
namespace {

// The statuses these tests expect: 0 for a finished update or the help, 1 for a failure, 2 for bad
// options, 3 when the update could not run or was cancelled, 4 when another copy holds a lock. -1
// means that the shell did not start or did not exit normally.
struct Exit {
    int status = -1;
    std::string out;
};

class UpdateBinary : public ::testing::Test {
protected:
    void SetUp() override {
        install = dir.path() / "GAME";
        runtime = dir.path() / "run";
        config = dir.path() / "config";
        fs::create_directories(runtime);
        fs::create_directories(config);
        write_file(install / "0" / "QUELON34.EXE", "old engine");
        write_file(install / "2" / "TXT" / "SEEN0003.TXT", "old 3");
        registry = dir.path() / "registry.reg";
        register_game("TESTGAME", install.string());
    }

    // Starts from an empty store and saves over the same file, so a second call replaces the
    // earlier game instead of adding one. The key has to match vendor_key and product_key in
    // test_contents(), or the updater takes the game as not installed.
    void register_game(const std::string& product, const std::string& path) {
        RegistryStore store;
        store.set_string(hkcu_key("Software\\Studio Quelon\\" + product), "Path", path);
        Status status;
        // The assignment inside the assertion keeps the status for the failure text. A failed
        // ASSERT leaves this function alone; the caller goes on.
        ASSERT_TRUE((status = store.save(registry.string()))) << status.message();
    }

    // Runs the updater in `cwd` with its own lock folder and no user registry.
    Exit run(const std::string& args, const fs::path& cwd) {
        // The command goes through a shell: the paths are in single quotes and so must not contain
        // one, while args is put in as it is and the caller does the quoting. Error output goes to
        // stderr.txt, outside the install folder, so it mixes neither with out nor with the
        // snapshots.
        std::string command = "cd '" + cwd.string() + "' && env XDG_RUNTIME_DIR='" + runtime.string() +
                              "' XDG_CONFIG_HOME='" + config.string() + "' QUELON34_REGISTRY='" + registry.string() +
                              "' '" QUELON_BINARY_DIR "/bin/update' " + args + " 2>'" +
                              (dir.path() / "stderr.txt").string() + "'";
        Exit e;
        std::FILE* p = popen(command.c_str(), "r");
        if (!p) return e;
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) e.out.append(buf, n);
        // pclose waits for the shell and gives its wait status, not the exit code; the code has to
        // be taken out with WEXITSTATUS, which is valid after a normal exit.
        int status = pclose(p);
        e.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return e;
    }

    // The updater looks for update.exe in its current directory, so a test that uses this runs it
    // in dir.path().
    void put_package(const tool::PackageContents& c) { write_bytes(dir.path() / "update.exe", build(c)); }

    TempDir dir;
    fs::path install, runtime, config, registry;
};

TEST_F(UpdateBinary, RunsTheUpdateFromUpdateExeInTheCurrentDirectory) {
    // The second entry has no target in the install folder; the exact output below shows that
    // skipping it prints nothing.
    auto c = test_contents({file_entry("0\\QUELON34.EXE", "new engine"), file_entry("1\\MISSING.TXT", "x")});
    c.version = "1.01";
    put_package(c);
    Exit e = run("--headless", dir.path());
    EXPECT_EQ(e.status, 0) << e.out << read_file(dir.path() / "stderr.txt");
    // The version is added to the title as "  Ver.1.01"; without one, as in the test of a game
    // that is not installed, the title ends after its own text.
    EXPECT_EQ(e.out,
              "title: 『テスト』 修正プログラム  Ver.1.01\n"
              "text: アップデートします\n"
              "Quelon_Update: アップデート完了しました。\n");
    EXPECT_EQ(read_file(install / "0" / "QUELON34.EXE"), "new engine");
    EXPECT_FALSE(fs::exists(install / "0" / "QUELON34.BAK"));
}

// Without a display SDL falls back to a driver that shows nothing, where the
// window would wait for a click for ever: the updater says why and ends.
TEST_F(UpdateBinary, WithoutADisplayItSaysSoAndEnds) {
    put_package(test_contents({file_entry("0\\QUELON34.EXE", "new engine")}));
    auto before = snapshot(install);
    // Started without --headless, so it takes the path that opens a window. The runtime folder
    // matters too: a Wayland client with no WAYLAND_DISPLAY tries the socket wayland-0 there, and
    // this folder has none. 2>&1 puts the reason for ending into the pipe that is read below.
    const std::string command = "cd '" + dir.path().string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "
                                "XDG_RUNTIME_DIR='" + runtime.string() + "' QUELON34_REGISTRY='" + registry.string() +
                                "' timeout 60 '" QUELON_BINARY_DIR "/bin/update' 2>&1";
    std::string out;
    std::FILE* p = popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    // The pipe is read to its end first; closing it earlier could stop the updater while it is
    // still writing. timeout gives 124 when its 60 seconds run out.
    const int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << out << " (124: it waited for ever)";
    // SDL's offscreen driver gives the first; an SDL without it fails to start video.
    EXPECT_TRUE(out.find("update: no display: set DISPLAY (or WAYLAND_DISPLAY)") != std::string::npos ||
                out.find("update: cannot open the display") != std::string::npos)
        << out;
    EXPECT_EQ(snapshot(install), before);
}

TEST_F(UpdateBinary, MissingUpdateExeShowsTheReadFailure) {
    // A current directory without a package. The message box has the general text, and the cause
    // with the file name goes to the error output.
    fs::create_directories(dir.path() / "empty");
    auto before = snapshot(install);
    Exit e = run("--headless", dir.path() / "empty");
    EXPECT_EQ(e.status, 1);
    EXPECT_EQ(e.out, "Quelon_Update: アップデートデータの読み出しに失敗しました\n");
    EXPECT_NE(read_file(dir.path() / "stderr.txt").find("update.exe: cannot be opened"), std::string::npos);
    EXPECT_EQ(snapshot(install), before);
}

TEST_F(UpdateBinary, SecondCopyExitsAtOnce) {
    put_package(test_contents({file_entry("0\\QUELON34.EXE", "new engine")}));
    auto before = snapshot(install);
    const char* old_runtime = std::getenv("XDG_RUNTIME_DIR");
    // A copy is needed because setenv below may make the pointer from getenv invalid.
    std::string saved = old_runtime ? old_runtime : "";
    // The lock is taken in this process and looked for in the updater's, so both have to use the
    // same runtime folder; run() passes that same path to its child.
    ASSERT_EQ(setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1), 0);
    // Either name held by another process keeps the updater from starting. The lock belongs to one
    // pass of the loop, so the second pass tests its own name alone.
    for (const char* lock : {"Quelon_Update", "Quelon_UpdateCreate"}) {
        InstanceLock held;
        ASSERT_EQ(held.acquire(lock), InstanceLock::Claim::Acquired);
        Exit e = run("--headless", dir.path());
        EXPECT_EQ(e.status, 4) << lock;
        EXPECT_EQ(e.out, "") << lock;
        EXPECT_EQ(snapshot(install), before) << lock;
    }
    if (old_runtime) {
        setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    } else {
        unsetenv("XDG_RUNTIME_DIR");
    }
}

TEST_F(UpdateBinary, NotInstalledShowsItsTextAndCannotRun) {
    // Replaces the registry file, so TESTGAME is no longer in it although its files are still on
    // disk: the registry decides whether the game counts as installed.
    register_game("OTHERGAME", install.string());
    put_package(test_contents({file_entry("0\\QUELON34.EXE", "new engine")}));
    auto before = snapshot(install);
    Exit e = run("--headless", dir.path());
    EXPECT_EQ(e.status, 3);
    EXPECT_EQ(e.out,
              "title: 『テスト』 修正プログラム\n"
              "text: 『テスト』がインストールされていません。\n");
    EXPECT_EQ(snapshot(install), before);
}

TEST_F(UpdateBinary, CancelChangesNothing) {
    put_package(test_contents({file_entry("0\\QUELON34.EXE", "new engine")}));
    auto before = snapshot(install);
    Exit e = run("--headless --cancel", dir.path());
    // The same status as for a game that is not installed: in both cases no update was begun.
    EXPECT_EQ(e.status, 3);
    EXPECT_EQ(snapshot(install), before);
}

TEST_F(UpdateBinary, NamedPackageAndRegistryOptionAndFailures) {
    fs::path elsewhere = dir.path() / "pkg" / "patch.bin";
    // The second entry aims at the real registry file, which lies beside the install folder, so a
    // write outside would have something to damage. The first entry could be installed, and the
    // unchanged snapshot shows that it was not.
    write_bytes(elsewhere, build(test_contents({file_entry("2\\TXT\\SEEN0003.TXT", "new 3"),
                                                file_entry("..\\registry.reg", "owned")})));
    fs::path other_registry = dir.path() / "other.reg";
    fs::copy_file(registry, other_registry);
    register_game("NOBODY", "/nowhere");  // the default registry no longer knows the game
    auto before = snapshot(install);
    std::string registry_before = read_file(registry);
    Exit e = run("--headless --registry '" + other_registry.string() + "' '" + elsewhere.string() + "'", dir.path());
    // Status 1 shows that the option was used: with the default registry, which knows only NOBODY,
    // the updater would have found no game and ended with 3.
    EXPECT_EQ(e.status, 1);
    EXPECT_NE(e.out.find("Quelon_Update: 『..\\registry.reg』　不正なファイル名です"), std::string::npos) << e.out;
    EXPECT_EQ(snapshot(install), before);
    EXPECT_EQ(read_file(registry), registry_before);
}

TEST_F(UpdateBinary, TruncatedHeaderNamesTheField) {
    auto bytes = build(test_contents());
    // Keeps 62040 bytes, which is 80 bytes past the offset 61960 named in the message. The offset
    // counts from the start of the whole file, not from 61440.
    bytes.resize(61440 + 600);
    write_bytes(dir.path() / "update.exe", bytes);
    Exit e = run("--headless", dir.path());
    EXPECT_EQ(e.status, 1);
    EXPECT_EQ(e.out.rfind("Quelon_Update: アップデートデータの読み出しに失敗しました\nupdate.exe: picture size at offset 61960", 0),
              0u)
        << e.out;
}

TEST_F(UpdateBinary, HelpAndBadOptions) {
    Exit help = run("--help", dir.path());
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: update"), std::string::npos);
    EXPECT_NE(help.out.find("QUELON34_REGISTRY"), std::string::npos);
    EXPECT_EQ(run("--frobnicate", dir.path()).status, 2);
    // --cancel is refused without --headless, and so is a second package name. Status 2 tells
    // these from a missing package, which would give 1.
    EXPECT_EQ(run("--cancel", dir.path()).status, 2);
    EXPECT_EQ(run("a.exe b.exe", dir.path()).status, 2);
}

}  // namespace
}  // namespace q::test
