// Whether a script context is held from executing its next command.
#pragma once

namespace q {

struct Engine;

bool context_busy(const Engine& eng, int ctx);

}  // namespace q
