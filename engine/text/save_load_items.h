// The Save and Load menu items as the message window's state allows them.
#pragma once

namespace q {

struct Engine;

enum class PageMoment : bool { Other = false, JustLaidOut = true };

// Enables items 15 and 16 when no save, secondary-start or title-return request
// is pending, the secondary context is not running, the backlog is closed, the
// save-allowed switch is on, and either a choice menu is open or the message
// window is visible with a message waiting (or a page just laid out).
void refresh_save_load_items(Engine& eng, PageMoment moment = PageMoment::Other);

}  // namespace q
