// Events files of headless runs: any text either fails with a message naming the
// line or gives entries sorted by time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "frontend/headless/events_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<q::TimedEntry> entries;
    q::Status parsed = q::parse_events_text(text, "fuzz.events", q::standard_event_verbs(), entries);
    if (!parsed) {
        if (parsed.message().find("fuzz.events:") == std::string::npos) std::abort();
        return 0;
    }
    for (size_t i = 1; i < entries.size(); ++i)
        if (entries[i].ms < entries[i - 1].ms) std::abort();
    return 0;
}
