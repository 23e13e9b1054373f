/*
 * Fills the session's menu strip from a fixed table and later edits its items in place. An edit
 * raises menu_changed, which tells the main thread to rebuild the window's menu. init_menu has to
 * run first, since the Auto item is reached by position and the others by searching the filled
 * entries for their id.
 */
#include "engine/session/menu.h"

#include "engine/session/session_state.h"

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
    {kMenuTextOut, "ﾃｷｽﾄ(&C)", true, false},
    {kMenuVoice, "読上(&V)", true, false},
    {kMenuOptions, "設定(&O)", true, true},
};

// Must match the place of kMenuAuto in kInitialItems, counted from 0; an item inserted before it
// without raising this would put the Auto text on another item.
constexpr int kAutoItemPosition = 6;

MenuItem* find_item(SessionState& session, int id) {
    for (int i = 0; i < session.menu.count; ++i)
        if (session.menu.items[size_t(i)].id == id) return &session.menu.items[size_t(i)];
    return nullptr;
}

}  // namespace

void init_menu(SessionState& session) {
    session.menu.count = 0;
    for (const InitialItem& it : kInitialItems) {
        MenuItem& m = session.menu.items[size_t(session.menu.count++)];
        m.id = it.id;
        m.text = it.text;
        m.enabled = it.enabled;
        m.right_aligned = it.right_aligned;
    }
    session.menu_changed = true;
}

void refresh_auto_item(SessionState& session) {
    MenuItem& m = session.menu.items[kAutoItemPosition];
    m.text = session.auto_mode ? "[ｵｰﾄ]/ﾏﾆｭｱﾙ(&A)" : "ｵｰﾄ/[ﾏﾆｭｱﾙ](&A)";
    session.menu_changed = true;
}

void refresh_reading_items(SessionState& session, bool stream, bool voice) {
    if (MenuItem* m = find_item(session, kMenuTextOut)) m->text = stream ? "[ﾃｷｽﾄ](&C)" : "ﾃｷｽﾄ(&C)";
    if (MenuItem* m = find_item(session, kMenuVoice)) m->text = voice ? "[読上](&V)" : "読上(&V)";
    session.menu_changed = true;
}

void set_menu_item_enabled(SessionState& session, int id, bool enabled) {
    MenuItem* m = find_item(session, id);
    // An unknown id or an unchanged state returns before menu_changed is set, which spares a
    // needless rebuild.
    if (!m || m->enabled == enabled) return;
    m->enabled = enabled;
    session.menu_changed = true;
}

}  // namespace q
