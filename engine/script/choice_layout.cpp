#include "engine/script/choice_layout.h"

#include <algorithm>

#include "engine/script/flow_state.h"
#include "platform/window.h"

namespace q {
namespace {

constexpr int kPieceWidth = 16;
constexpr int kBarHeight = 32;
constexpr int kBarGap = 8;

}  // namespace

void layout_choice_menu(ChoiceMenu& menu) {
    int width = std::min(kScreenWidth, (int(menu.width) + 2) * kPieceWidth);
    menu.left = (kScreenWidth - width) / 2;
    menu.right = menu.left + width;
    int total = int(menu.count) * kBarHeight + std::max(0, int(menu.count) - 1) * kBarGap;
    int top = std::max(0, (kScreenHeight - total) / 2);
    for (int i = 0; i < int(menu.count); ++i) {
        menu.bands[size_t(i)].top = top + i * (kBarHeight + kBarGap);
        menu.bands[size_t(i)].bottom = menu.bands[size_t(i)].top + kBarHeight;
    }
}

}  // namespace q
