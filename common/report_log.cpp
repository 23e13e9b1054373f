/*
 * Prints problem lines and keeps the first 64 under the log's lock, while the count runs on so
 * that a reader learns how many more there were.
 */
#include "common/report_log.h"

#include "common/log.h"

namespace q {

void report(ReportLog& log, std::string_view text) {
    log_line(text);
    std::lock_guard<std::mutex> g(log.lock);
    if (log.count < ReportLog::kKept) log.lines[log.count] = std::string(text);
    ++log.count;
}

std::vector<std::string> reported_lines(const ReportLog& log, uint32_t& not_kept) {
    std::lock_guard<std::mutex> g(log.lock);
    const uint32_t kept = log.count < ReportLog::kKept ? log.count : ReportLog::kKept;
    // After 70 reports kept is 64 and not_kept is 6.
    not_kept = log.count - kept;
    return std::vector<std::string>(log.lines.begin(), log.lines.begin() + kept);
}

}  // namespace q
