// The backlog: a ring of 100 pages that the player pages through.
#pragma once
#include <cstdint>

namespace q {

struct Backlog;
struct Engine;
struct TextState;

// Writes the current page's name and text ranges at the ring's next slot and
// counts the push. The page is left behind:
// the next text starts a new page. A page that is empty or already pushed is
// not pushed again.
void push_backlog_page(TextState& t);

// Pages that can be viewed: those written so far, without the slot the next
// push writes once the ring has wrapped (the current page may be using it).
uint32_t backlog_depth(const Backlog& b);

// The slot the next push writes: the pushes so far, round the ring of 100.
uint32_t backlog_slot(const Backlog& b);

// The ring has been filled once: a hundred pages have been pushed.
bool backlog_wrapped(const Backlog& b);

// One page back (entering the view from the current page) or forward (leaving
// it when the current page is reached again). False when there is no page to move to.
bool backlog_step_back(Engine& eng);
bool backlog_step_forward(Engine& eng);

// Restores the current page, re-rasterises it and reveals it at once.
void leave_backlog(Engine& eng);

}  // namespace q
