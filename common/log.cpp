/*
 * Builds each message as one complete string and passes it to write_line, which sends it to
 * stderr; the public functions differ in the prefix they put before the text.
 */
#include "common/log.h"

#include <errno.h>
#include <unistd.h>

#include <string>

namespace q {

std::string_view program_name() { return program_invocation_short_name; }

namespace {

// One write for the whole line, so that lines of two threads do not mix.
void write_line(const std::string& line) {
    size_t done = 0;
    while (done < line.size()) {
        ssize_t n = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
        // An interrupted write is retried; any other failure silently drops the rest of the line.
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            return;
        }
        done += size_t(n);
    }
}

}  // namespace

void log_line(std::string_view text) {
    std::string line;
    // The 3 is for ": " and the newline.
    line.reserve(program_name().size() + text.size() + 3);
    line.append(program_name()).append(": ").append(text).push_back('\n');
    write_line(line);
}

void log_line_for(std::string_view command, std::string_view text) {
    std::string line;
    line.reserve(program_name().size() + command.size() + text.size() + 4);
    line.append(program_name()).append(" ").append(command).append(": ").append(text).push_back('\n');
    write_line(line);
}

void log_text(std::string_view text) {
    std::string line(text);
    // The empty test must come first, as back() needs a character.
    if (line.empty() || line.back() != '\n') line.push_back('\n');
    write_line(line);
}

}  // namespace q
