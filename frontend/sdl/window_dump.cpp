/*
 * Writes a JSON dump of the running game when a signal asks for one. The signal waiter's thread
 * only sets a flag and wakes the window; the main loop then calls serve, which gathers the state
 * under the engine lock and replaces the file. The engine is thus read from the main thread alone,
 * between events.
 */
#include "frontend/sdl/window_dump.h"

#include <cstdio>
#include <mutex>

#include <nlohmann/json.hpp>

#include "common/log.h"
#include "engine/dialogs/dialog_controls.h"
#include "engine/engine.h"
#include "frontend/headless/state_dump.h"
#include "platform/window.h"

namespace q {
namespace {

nlohmann::json box_json(const ScreenLayout::Box& b) { return nlohmann::json::array({b.x, b.y, b.w, b.h}); }

// The open dialog's controls by their text; of equal texts the one that acts
// (not the group box around it), else the first, as the dialog's own dump
// names them.
nlohmann::json control_boxes(const Engine& eng, const ScreenLayout& layout) {
    nlohmann::json controls = nlohmann::json::object();
    if (eng.dialogs.open == DialogName::None) return controls;
    const DialogPanel& p = eng.dialogs.panel;
    // Controls that act are taken first, and a text already present is skipped. If a group box and
    // a button both read "Sound", the button's box is kept whatever their order in the panel.
    for (bool acting : {true, false})
        for (int i = 0; i < p.count && i < kPanelControls; ++i) {
            const PanelControl& c = p.controls[size_t(i)];
            const ScreenLayout::Box& b = layout.controls[size_t(i)];
            if (!b.drawn || c.text.empty() || control_acts(c) != acting || controls.contains(c.text)) continue;
            controls[c.text] = box_json(b);
        }
    return controls;
}

// The text of the control whose edit field has the keyboard, or null.
nlohmann::json typing_into(const Engine& eng, const ScreenLayout& layout) {
    const int i = layout.typing_into;
    if (eng.dialogs.open == DialogName::None || i < 0 || i >= eng.dialogs.panel.count) return nullptr;
    return eng.dialogs.panel.controls[size_t(i)].text;
}

nlohmann::json window_json(const Engine& eng, const ScreenLayout& layout) {
    nlohmann::json menu = nlohmann::json::array();
    for (int i = 0; i < kMenuStripItems; ++i)
        if (layout.menu_items[size_t(i)].drawn)
            menu.push_back({{"id", layout.menu_ids[size_t(i)]}, {"box", box_json(layout.menu_items[size_t(i)])}});
    return {{"size", {layout.window_w, layout.window_h}},
            {"picture", box_json(layout.picture)},
            {"strip", {{"shown", layout.strip_shown}, {"height", layout.strip_h}}},
            {"menu", std::move(menu)},
            {"controls", control_boxes(eng, layout)},
            {"typing_into", typing_into(eng, layout)},
            {"full_screen", layout.full_screen}};
}

}  // namespace

// The flag is set before the wake, so that the woken loop finds it. A request that comes before a
// window is known stays set until the first serve.
WindowDump::WindowDump(std::string path)
    : path_(std::move(path)), waiter_(dump_request_signal(), [this] {
          requested_.store(true);
          if (Window* w = wake_.load()) w->wake_main();
      }) {}

void WindowDump::serve(Engine& eng) {
    // Taking and clearing the flag in one step keeps a signal that arrives during the writing for
    // the next call; several signals before one call give one dump.
    if (!requested_.exchange(false)) return;
    ScreenLayout layout;
    if (eng.plat.window) eng.plat.window->layout(layout);
    nlohmann::json dump;
    {
        // Held while the state is copied into JSON, but released before the file is written, so
        // the disk does not hold up the game thread.
        std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
        RunSummary run;
        run.time_ms = eng.plat.clock ? eng.plat.clock->now_ms() : 0;
        run.exit_reason = "running";
        dump = dump_state(eng, run);
        dump["window"] = window_json(eng, layout);
    }
    // Kept in the same folder as the target, since a rename cannot cross file systems. If writing
    // fails, the earlier dump stays in place.
    const std::string temp = path_ + ".part";
    if (Status written = write_state_dump(temp, dump); !written) {
        log_line(written.message());
        return;
    }
    if (std::rename(temp.c_str(), path_.c_str()) != 0) log_line(path_ + ": cannot replace the state dump");
}

}  // namespace q
