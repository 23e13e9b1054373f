// The headless runner: a game on the deterministic driver with scripted input,
// screenshots and a state dump.
#pragma once

namespace q {

struct CommandLine;
struct EngineOptions;

// Returns the process exit status.
int run_headless(const CommandLine& cl, const EngineOptions& options);

}  // namespace q
