// The window's menu strip: its items, texts and which are enabled.
#pragma once

namespace q {

struct SessionState;

// The eight items as the game starts.
void init_menu(SessionState& session);

// Rewrites the Auto item's text for the current auto mode.
void refresh_auto_item(SessionState& session);

// Enables or greys an item; marks the menu changed when it differs.
void set_menu_item_enabled(SessionState& session, int id, bool enabled);

}  // namespace q
