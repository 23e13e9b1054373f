// The menu items ｾｰﾌﾞ (15), ﾛｰﾄﾞ (16) and ﾀｲﾄﾙ (12), and the return-to-title
// confirmation that ﾀｲﾄﾙ, Home and Esc open.
#pragma once

namespace q {

struct Engine;

// Item 15: unless the secondary context runs or a save is in progress, both
// skip modes end and the save request is set.
void on_save_menu_item(Engine& eng);
// Item 16: unless the secondary context runs, both skip modes end and the load
// screen is requested.
void on_load_menu_item(Engine& eng);
// Item 12: both skip modes end and the confirmation is asked.
void on_title_menu_item(Engine& eng);

// Opens the RESTART dialog "タイトルに戻りますか？" unless a title return is
// already under way; its はい sets the title-return request.
void confirm_return_to_title(Engine& eng);

}  // namespace q
