// The main thread's idle pass: serves the work the game thread posted.
#pragma once

namespace q {

struct Engine;

// True when it served picture or mask loads (the game thread may go on).
bool idle_pass(Engine& eng);

}  // namespace q
