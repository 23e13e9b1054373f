// The window's menu strip: its items, texts and which are enabled.
#pragma once

namespace q {

struct SessionState;

// The items as the game starts: the eight of the game, then the text stream's
// and self-voicing's toggles before the right-aligned 設定.
void init_menu(SessionState& session);

// Rewrites the Auto item's text for the current auto mode.
void refresh_auto_item(SessionState& session);

// The text stream's and self-voicing's items: in brackets while on.
void refresh_reading_items(SessionState& session, bool stream, bool voice);

// Enables or greys an item; marks the menu changed when it differs.
void set_menu_item_enabled(SessionState& session, int id, bool enabled);

}  // namespace q
