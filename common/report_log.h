// Problems a program tells a person about on stderr that a run's record (the
// headless dump) must show too: data kept aside or lost, writes that failed,
// files refused with their reason. Each is printed once, when it happens.
#pragma once
#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace q {

struct ReportLog {
    static constexpr uint32_t kKept = 64;  // the first lines are kept; later ones are only counted
    std::array<std::string, kKept> lines;
    uint32_t count = 0;                    // every line reported
    mutable std::mutex lock;               // reports come from the game and the main thread
};

// Prints the line on stderr (as log_line does) and keeps it.
void report(ReportLog& log, std::string_view text);

// The kept lines, oldest first, and how many more were reported.
std::vector<std::string> reported_lines(const ReportLog& log, uint32_t& not_kept);

}  // namespace q
