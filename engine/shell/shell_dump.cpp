/*
 * Writes each menu item's id, text and enabled state, in item order, into j["menu"], replacing any
 * earlier value; no items give [].
 */
#include "engine/shell/shell_dump.h"

#include "engine/shell/shell_state.h"

namespace q {

void dump_shell_state(const ShellState& shell, nlohmann::json& j) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < shell.menu.count; ++i) {
        const MenuItem& m = shell.menu.items[size_t(i)];
        list.push_back({{"id", m.id}, {"text", m.text}, {"enabled", m.enabled}});
    }
    j["menu"] = std::move(list);
}

}  // namespace q
