/*
 * Holds the window's scale and filter in the option state and carries each real change first to
 * the window, then to the settings file.
 */
#include "engine/dialogs/display_page.h"

#include "common/log.h"
#include "engine/engine.h"

namespace q {

void start_display_prefs(Engine& eng) {
    OptionState& o = eng.dialogs.option;
    o.display = eng.options.display_file.empty() ? DisplayPrefs{} : load_display_prefs(eng.options.display_file);
    o.display_snapshot = o.display;
    if (eng.plat.window) eng.plat.window->set_display(o.display);
}

void set_display_prefs(Engine& eng, const DisplayPrefs& prefs) {
    OptionState& o = eng.dialogs.option;
    const bool changed = !(prefs == o.display);
    o.display = prefs;
    // Equal settings stop here, so choosing the current value again neither touches the window nor
    // rewrites the file.
    if (!changed) return;
    if (eng.plat.window) eng.plat.window->set_display(prefs);
    if (eng.options.display_file.empty()) return;
    if (Status saved = save_display_prefs(eng.options.display_file, prefs); !saved) log_error(saved.error());
}

bool set_display_choice(Engine& eng, OptionSetting which, int32_t value) {
    if (which != OptionSetting::Scale && which != OptionSetting::Filter) return false;
    DisplayPrefs p = eng.dialogs.option.display;
    // Values outside 1 to 3 become 0, the page's fit-to-window choice: 3 stays 3, while 4 gives 0.
    if (which == OptionSetting::Scale) p.scale = uint8_t(value >= 1 && value <= 3 ? value : 0);
    else p.smooth = uint8_t(value != 0);
    set_display_prefs(eng, p);
    return true;
}

}  // namespace q
