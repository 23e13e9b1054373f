// The advance operation: what a click, Enter, the skip step, auto mode and the
// end of a timed message wait do to the message.
#pragma once

namespace q {

struct Engine;

// Ends the timed message wait; then, unless the backlog is viewed: a page that
// is still being revealed is shown whole (not when it is unread and skipping
// unread text is not allowed); with no page waiting the main context's click
// wait and click-ending timed waits end (in skip mode layer effects complete);
// a waiting page goes into the backlog and the next text starts a new page
// (in skip mode an unread page stops here unless unread text may be skipped).
// With no page waiting and none being revealed the click is not the window's:
// the caller hands it to the main context (end_click_waits and, in skip mode,
// complete_all_layers).
enum class Advance : bool { Taken = false, ToScript = true };
Advance advance_message(Engine& eng);

// A load or the title return replaced the game: the old game's page, waiting or
// still being revealed (unread pages included), leaves as an advance takes a
// waiting page (into the backlog, the next text on a new page), so the new game
// neither waits for a click on it nor writes on after its text.
void end_page_wait(Engine& eng);

}  // namespace q
