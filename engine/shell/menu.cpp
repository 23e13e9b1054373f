/*
 * Keeps the window's menu as a list of items in the shell state. init_menu fills it from a fixed
 * table and must run first, since the later updates change items already in the list. A change
 * raises menu_changed to signal that the menu differs.
 */
#include "engine/shell/menu.h"

#include "engine/shell/shell_state.h"

namespace q {
namespace {

struct InitialItem {
    int32_t id;
    const char* text;
    bool enabled;
    bool right_aligned;
};

constexpr InitialItem kInitialItems[] = {
    {kMenuExit, "終了(&X)", true, false},
    {kMenuTitle, "ﾀｲﾄﾙ(&T)", false, false},
    {kMenuFullScreen, "ﾌﾙｽｸﾘｰﾝ(&W)", true, false},
    {kMenuSkip, "早送り(&G)", true, false},
    {kMenuSave, "ｾｰﾌﾞ(&S)", false, false},
    {kMenuLoad, "ﾛｰﾄﾞ(&L)", false, false},
    {kMenuAuto, "ｵｰﾄ/[ﾏﾆｭｱﾙ](&A)", true, false},
    {kMenuOptions, "設定(&O)", true, true},
};

// Index of kMenuAuto in kInitialItems, counted from 0; moving table rows means changing it.
constexpr int kAutoItemPosition = 6;

MenuItem* find_item(ShellState& shell, int id) {
    for (int i = 0; i < shell.menu.count; ++i)
        if (shell.menu.items[size_t(i)].id == id) return &shell.menu.items[size_t(i)];
    return nullptr;
}

}  // namespace

void init_menu(ShellState& shell) {
    // Restarting the count makes a second call rebuild the list instead of adding to it.
    shell.menu.count = 0;
    for (const InitialItem& it : kInitialItems) {
        MenuItem& m = shell.menu.items[size_t(shell.menu.count++)];
        m.id = it.id;
        m.text = it.text;
        m.enabled = it.enabled;
        m.right_aligned = it.right_aligned;
    }
    shell.menu_changed = 1;
}

void refresh_auto_item(ShellState& shell) {
    MenuItem& m = shell.menu.items[kAutoItemPosition];
    // The brackets mark the mode now in force.
    m.text = shell.auto_mode ? "[ｵｰﾄ]/ﾏﾆｭｱﾙ(&A)" : "ｵｰﾄ/[ﾏﾆｭｱﾙ](&A)";
    shell.menu_changed = 1;
}

void set_menu_item_enabled(ShellState& shell, int id, bool enabled) {
    MenuItem* m = find_item(shell, id);
    // An unknown id or an unchanged state leaves menu_changed alone, so repeated refreshes cost no
    // menu update.
    if (!m || m->enabled == enabled) return;
    m->enabled = enabled;
    shell.menu_changed = 1;
}

}  // namespace q
