#include "common/log.h"

#include <errno.h>
#include <unistd.h>

#include <string>

namespace q {

std::string_view program_name() { return program_invocation_short_name; }

void log_line(std::string_view text) {
    std::string line;
    line.reserve(program_name().size() + text.size() + 3);
    line.append(program_name()).append(": ").append(text).push_back('\n');
    size_t done = 0;
    while (done < line.size()) {
        ssize_t n = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            return;
        }
        done += size_t(n);
    }
}

}  // namespace q
