// One test case of a game (`qtool test`): an events file tests/NAME.events
// whose "#!" lines say how long to run and when to take the screenshot (and,
// with "#! events PATH", that the input is another events file, PATH relative
// to this one, so that cases can share one long tour), and beside it what the
// run must give:
//   NAME.png     the screenshot (640x480) at the "#! screenshot MS" time
//   NAME.expect  dump fields, one "PATH = JSON" a line (message.text = "...",
//                contexts.0.scenario = 1, variables.3 = 1); '#' comments
//   NAME.audio   the digest of the run's sound, for a case with "#! audio"
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "common/result.h"

namespace q::tool {

struct TestCase {
    std::string name;
    std::filesystem::path events;     // tests/NAME.events
    long until_ms = 0;                // "#! until MS" (required)
    long screenshot_ms = -1;          // "#! screenshot MS"; -1: none
    bool audio = false;               // "#! audio"
    std::filesystem::path input;      // the events the engine runs: this file, or "#! events PATH"
    std::filesystem::path expected(const char* ext) const { return events.parent_path() / (name + ext); }
};

// Reads the "#!" lines of an events file; an error names the file and line.
Result<TestCase> read_test_case(const std::filesystem::path& events);

// What one run gave: the files written by the engine.
struct CaseOutputs {
    std::filesystem::path screenshot, dump, audio;
};

// Compares the outputs with the expected files (or, with `update`, writes
// them as the new expected files). Each finding is one line of `problems`;
// `notes` tells what was recorded. A missing screenshot or audio digest is
// recorded on the first run.
void check_case(const TestCase& c, const CaseOutputs& got, bool update, std::vector<std::string>& problems,
                std::vector<std::string>& notes);

// The digest of a file's bytes: "fnv1a64 HEX BYTES".
std::string file_digest(const std::filesystem::path& file);

}  // namespace q::tool
