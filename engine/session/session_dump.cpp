/*
 * Writes the menu items in strip order and the halt flag, replacing earlier values of both keys;
 * right_aligned is left out of the item objects.
 */
#include "engine/session/session_dump.h"

#include <nlohmann/json.hpp>

#include "engine/session/session_state.h"

namespace q {

void dump_session_state(const SessionState& session, nlohmann::json& j) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < session.menu.count; ++i) {
        const MenuItem& m = session.menu.items[size_t(i)];
        list.push_back({{"id", m.id}, {"text", m.text}, {"enabled", m.enabled}});
    }
    j["menu"] = std::move(list);
    j["halt"] = session.halt;
}

}  // namespace q
