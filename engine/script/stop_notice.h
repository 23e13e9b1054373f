// Telling the player once that a script stopped on bad bytes: the game thread
// marks the context when it stops; the main thread shows one message box.
#pragma once
#include <string>

namespace q {

struct Paths;
struct ScriptState;

// The context whose stop the player has not been told of yet, or -1; it counts
// as told from now on.
int take_stop_notice(ScriptState& script);

// The box's text for a stopped context: what happened, the scenario file's path,
// the position and why.
std::string stop_notice_text(const ScriptState& script, const Paths& paths, int ctx);

}  // namespace q
