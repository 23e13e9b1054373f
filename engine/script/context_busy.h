// The busy test: whether a script context is held from executing its next
// command (a wait, a load, an effect, the message window, the halt).
#pragma once

namespace q {

struct Engine;

bool context_busy(const Engine& eng, int ctx);

}  // namespace q
