// The option dialog (設定) on the engine: opening it from the menu, live
// changes of the settings under the engine lock, the snapshot of 適用, the
// return of キャンセル, 初期化, and the 100 ms mixer timer.
#pragma once
#include <cstdint>
#include <string>

namespace q {

struct Engine;

// Menu item 18 (27 in full screen): opens the dialog unless another is up.
void open_option_dialog(Engine& eng);

// A press of the control at `index` (buttons, radios, tabs).
void option_press(Engine& eng, int index);
// A new value for a trackbar, edit, combo box or radio. `text` is the edit's
// text (or the face name of the combo box) when `from_text`.
void option_set(Engine& eng, int index, int32_t value, const std::string& text, bool from_text);
// Enter (the default button) and Esc (キャンセル).
void option_enter(Engine& eng);
void option_cancel(Engine& eng);
// Every 100 ms while open: follows mixer changes made outside the game.
void option_timer(Engine& eng);

}  // namespace q
