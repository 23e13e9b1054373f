// The main thread's idle pass: serves the work the game thread posted.
#pragma once

namespace q {

struct Engine;

void idle_pass(Engine& eng);

}  // namespace q
