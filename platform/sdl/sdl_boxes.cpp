/*
 * Shows a message box by starting a program as a child process and reading the answer from its
 * exit code. show() passes the buttons, owner window and texts as arguments, spawn_box() starts
 * the process, finished() collects it and answer_of_status() decodes the result. When no answer
 * comes out of this, show() logs the text and returns a default.
 */
#include "platform/sdl/sdl_boxes.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "common/log.h"
#include "platform/sdl/box_window.h"
#include "platform/sdl/sdl_probe.h"
#include "platform/sdl/sdl_window.h"

extern char** environ;

namespace q {
namespace {

std::optional<BoxAnswer> answer_of_status(int status) {
    // A box ended by a signal gave no answer, whatever the status bits hold.
    if (!WIFEXITED(status)) return std::nullopt;
    switch (WEXITSTATUS(status)) {
        case kBoxExitOk: return BoxAnswer::Ok;
        case kBoxExitYes: return BoxAnswer::Yes;
        case kBoxExitNo: return BoxAnswer::No;
        default: return std::nullopt;
    }
}

// Starts the box program; its standard streams are the engine's, nothing else
// of the engine's (its display connection, sound device, lock file) goes along.
bool spawn_box(const std::string& program, const std::vector<std::string>& args, pid_t& pid) {
    std::vector<char*> argv;
    // These pointers lead into args, which therefore has to stay unchanged until the spawn is
    // done.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number directly, so errno is not consulted here.
    if (failed) log_line("cannot start " + program + " to show a message box: " + std::strerror(failed));
    return failed == 0;
}

// Waits for the box process; true with its status, false when it was lost.
bool finished(pid_t pid, bool wait, int& status) {
    for (;;) {
        const pid_t got = waitpid(pid, &status, wait ? 0 : WNOHANG);
        if (got == pid) return true;
        // Happens only with WNOHANG: the box is still open and the caller has to ask again.
        if (got == 0) return false;
        if (errno != EINTR) {
            // There is no child to wait for. True ends the wait, and -1 does not decode as a
            // normal exit, so show() falls back to its default answer.
            status = -1;
            return true;
        }
    }
}

}  // namespace

bool SdlBoxes::can_show() {
    if (owner_ && owner_->sdl_window()) return true;
    return display_opens().ok();
}

BoxAnswer SdlBoxes::show(std::string_view caption, std::string_view text, BoxButtons buttons) {
    const bool yes_no = buttons == BoxButtons::YesNo;
    BoxOwner owner;
    if (owner_) owner = owner_->box_owner();
    const std::string program = program_.empty() ? "/proc/self/exe" : program_;
    const std::vector<std::string> args = {
        program,
        kBoxProgramFlag,
        box_buttons_word(buttons),
        std::to_string(owner.id),
        std::to_string(owner.x),
        std::to_string(owner.y),
        std::to_string(owner.w),
        std::to_string(owner.h),
        std::string(caption),
        std::string(text),
    };
    pid_t pid = 0;
    std::optional<BoxAnswer> answer;
    if (spawn_box(program, args, pid)) {
        int status = -1;
        // The main thread polls without blocking, so that the window can be served between checks.
        // Another thread can simply block in waitpid.
        if (owner_ && owner_->on_main_thread()) owner_->wait_while_boxed([&] { return finished(pid, false, status); });
        else finished(pid, true, status);
        answer = answer_of_status(status);
    }
    if (answer) return *answer;
    log_text(std::string(caption) + ": " + std::string(text));
    return yes_no ? BoxAnswer::No : BoxAnswer::Ok;
}

}  // namespace q
