// The idle pass's picture, mask, commit and snow loads: each request's file is
// read outside the engine lock and installed under it, and a failure shows its
// message outside the lock and closes the game under it.
#pragma once

namespace q {

struct Engine;

// Runs the active requests in their order (commit 1, first-context mask,
// picture, commit 2, second-context mask, picture, snow pictures, snow mask).
// Called outside the engine lock; takes it around each step that touches
// shared state.
void run_load_requests(Engine& eng);

}  // namespace q
