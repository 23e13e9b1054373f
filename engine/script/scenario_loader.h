// Scenario files "SEEN%04d.TXT" in the TXT directory and their loading into the
// two script contexts. The whole file is the script; execution of a freshly
// entered scenario begins at offset 2. Script buffers grow only: a larger file
// replaces the buffer by one of exactly its size, a smaller one reuses it.
#pragma once
#include <cstdint>
#include <string>

#include "common/result.h"

namespace q {

struct Engine;
struct Paths;
struct ScriptContext;

constexpr uint32_t kScenarioStart = 2;

enum class LoadResult : uint8_t {
    Done,   // loaded, or the player chose to quit (the engine halts)
    Retry,  // the player asked to try again
};

// "<TXT directory>SEEN0007.TXT"; numbers above 9999 give five digits.
std::string scenario_path(const Paths& paths, uint16_t scenario);

// Reads a file into a context's buffer (grow-only); the context's length is
// left as it was when it cannot be read.
Status read_scenario_file(const std::string& path, ScriptContext& ctx);

// Loads the main context's scenario number and its read flags.
LoadResult load_main_scenario(Engine& eng);

// Loads the secondary context's scenario number.
LoadResult load_secondary_scenario(Engine& eng);

// Repeats the context's load until it is done.
void load_scenario_until_done(Engine& eng, int ctx);

// The game's first scenario: scenario 0 in the main context, which then runs
// from the first command after the scenario's header.
void start_main_context(Engine& eng);

// The retry prompt's text for a path.
std::string load_failure_text(const std::string& path);

}  // namespace q
