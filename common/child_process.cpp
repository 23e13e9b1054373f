/*
 * Starts a program with posix_spawn, waits for it to end and turns the outcome into an exit status
 * or an error. The file actions are carried out in the child, so the caller's own descriptors 0 to
 * 2 stay as they are. The call blocks until the child has ended.
 */
#include "common/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace q {

Result<int> run_child(const ChildRun& run) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = run.out_file.empty() ? "/dev/null" : run.out_file;
    const std::string err = run.err_file.empty() ? "/dev/null" : run.err_file;
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // argv holds pointers into these strings, so this vector must be complete before the first
    // pointer is taken: a later push_back could move them.
    std::vector<std::string> owned;
    owned.push_back(run.program);
    owned.insert(owned.end(), run.args.begin(), run.args.end());
    std::vector<char*> argv;
    for (std::string& a : owned) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, run.program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself and need not set errno.
    if (started != 0) return error_at(run.program, std::string("cannot be started: ") + std::strerror(started));
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return error_at(run.program, std::string("cannot be waited for: ") + std::strerror(errno));
    if (WIFSIGNALED(status))
        return error_at(run.program, std::string("ended by signal ") + std::to_string(WTERMSIG(status)) + " (" +
                                         strsignal(WTERMSIG(status)) + ")");
    return WEXITSTATUS(status);
}

}  // namespace q
