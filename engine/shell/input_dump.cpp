/*
 * Turns the held-input flags into a list of names and adds it to the dump with the pending
 * action's number. It takes no lock itself, so the caller has to keep the engine state steady
 * meanwhile.
 */
#include "engine/shell/input_dump.h"

#include <nlohmann/json.hpp>

#include "engine/engine.h"

namespace q {

void dump_input_state(const Engine& eng, nlohmann::json& j) {
    // Indexed by Key's value, so the order must follow the enum; slot 0 is Key::None, which the
    // loop below passes over.
    static constexpr const char* kKeyNames[kKeyCount] = {"", "Enter", "Space", "Esc", "Home", "End",
                                                        "PageUp", "PageDown", "Ctrl", "Alt", "F4"};
    nlohmann::json held = nlohmann::json::array();
    if (eng.session.held_lbutton) held.push_back("left");
    if (eng.session.held_rbutton) held.push_back("right");
    for (int k = 1; k < kKeyCount; ++k)
        if (eng.input.held_keys[size_t(k)]) held.push_back(kKeyNames[k]);
    j["input"] = {{"held", held},
                  {"pending", int(eng.input.pending)},
                  {"dragging", eng.text.drag.dragging != 0},
                  {"hold_timing", eng.session.hold_timing != 0}};
}

}  // namespace q
