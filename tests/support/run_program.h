// Runs one of the built programs in a child process, for whole-program tests.
// Each run gets a private lock directory (XDG_RUNTIME_DIR), so that runs in
// parallel do not see each other as a second copy of the game.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace q::test {

struct ProgramResult {
    int status = -1;  // exit status, or -1 when it was killed or did not start
    std::string out, err;
};

inline std::string binary_dir() {
    const char* d = std::getenv("QUELON_BINARY_DIR");
    return d ? d : QUELON_BINARY_DIR;
}

inline std::string source_dir() {
    const char* d = std::getenv("QUELON_SOURCE_DIR");
    return d ? d : QUELON_SOURCE_DIR;
}

inline std::string program_path(const std::string& name) { return binary_dir() + "/bin/" + name; }

// A fresh empty directory under the system's temporary directory.
inline std::filesystem::path fresh_temp_dir(const std::string& tag) {
    std::string pattern = (std::filesystem::temp_directory_path() / ("quelon-" + tag + "-XXXXXX")).string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    char* made = mkdtemp(buf.data());
    return made ? std::filesystem::path(made) : std::filesystem::path();
}

inline std::string read_text(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct ProgramRun {
    std::string program;
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> env;  // added to the environment
    std::vector<std::string> unset_env;                     // taken out of it
    std::string lock_dir;  // empty: a fresh one
    int timeout_ms = 60000;
};

// Starts the program; returns its pid (the caller waits with finish()).
inline pid_t start_program(const ProgramRun& run, const std::filesystem::path& out_file,
                           const std::filesystem::path& err_file) {
    std::string lock_dir = run.lock_dir.empty() ? fresh_temp_dir("lock").string() : run.lock_dir;
    pid_t pid = fork();
    if (pid != 0) return pid;
    int out = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) dup2(out, 1);
    if (err >= 0) dup2(err, 2);
    setenv("XDG_RUNTIME_DIR", lock_dir.c_str(), 1);
    for (const auto& [k, v] : run.env) setenv(k.c_str(), v.c_str(), 1);
    for (const std::string& k : run.unset_env) unsetenv(k.c_str());
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(run.program.c_str()));
    for (const std::string& a : run.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(run.program.c_str(), argv.data());
    _exit(127);
}

// Waits for a started program (killing it after the time-out).
inline int finish_program(pid_t pid, int timeout_ms) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    int wstatus = 0;
    for (;;) {
        pid_t r = waitpid(pid, &wstatus, WNOHANG);
        if (r == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &wstatus, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
}

inline ProgramResult run_program(const ProgramRun& run) {
    std::filesystem::path dir = fresh_temp_dir("run");
    ProgramResult result;
    pid_t pid = start_program(run, dir / "out.txt", dir / "err.txt");
    if (pid < 0) return result;
    result.status = finish_program(pid, run.timeout_ms);
    result.out = read_text(dir / "out.txt");
    result.err = read_text(dir / "err.txt");
    std::filesystem::remove_all(dir);
    return result;
}

}  // namespace q::test
