// The window's event handling on the main thread.
#pragma once

namespace q {

struct Engine;
struct Event;

void handle_event(Engine& eng, const Event& ev);

}  // namespace q
