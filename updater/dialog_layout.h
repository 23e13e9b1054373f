// The updater window's layout in pixels: the dialog "MAIN_MENU" of 230 x 224
// dialog units in 8-point "ＭＳ Ｐゴシック" (6 x 11 pixel base units), with the
// 320 x 240 picture centred at the top, the text line and the two buttons.
#pragma once
#include "platform/dialog_window.h"

namespace q {

constexpr int kRunButton = 0;     // "実行", control 1
constexpr int kCancelButton = 1;  // "キャンセル", control 2

DialogLayout updater_dialog_layout();

}  // namespace q
