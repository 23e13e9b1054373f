// The player's way through the backlog. The text subsystem turns the pages; the
// Title menu item, which the script's state decides, follows each opening and
// closing of the backlog.
#pragma once

namespace q {

struct Engine;

void view_earlier_page(Engine& eng);
void view_later_page(Engine& eng);
void close_backlog(Engine& eng);

}  // namespace q
