/*
 * Writes the field records as JSON objects into one array, in slot order, and the focused slot
 * beside it. It only reads the field state, and out must be an object or null for the keys to be
 * added.
 */
#include "engine/fields/field_dump.h"

#include <nlohmann/json.hpp>

#include "engine/fields/field_requests.h"

namespace q {

void dump_field_state(const FieldState& f, nlohmann::json& out) {
    nlohmann::json list = nlohmann::json::array();
    for (int s = 0; s < kFieldCount; ++s) {
        const TextField& t = f.fields[size_t(s)];
        nlohmann::json j;  // the switches and requests are written as 0 / 1, as the dump always had them
        j["kind"] = is_edit_slot(s) ? "edit" : "display";
        // Slots 0 and 1 are display, 2 and 3 edit, so slot 3 gives index 1.
        j["index"] = s % 2;
        j["id"] = kFirstFieldControlId + s;
        j["open"] = int(t.open);
        j["shown"] = t.shown;
        j["name_record"] = t.name_record;
        j["x"] = t.x;
        j["y"] = t.y;
        j["width"] = t.width;
        j["height"] = t.height;
        j["right"] = t.right;
        j["bottom"] = t.bottom;
        j["open_request"] = int(t.open_request);
        j["commit_request"] = int(t.commit_request);
        // Read up to the terminator. The library throws on invalid UTF-8 when serialising with its
        // default settings, so texts must be cut between characters.
        j["text"] = t.text.data();
        j["all_selected"] = t.all_selected;
        if (is_edit_slot(s)) {
            j["refresh_request"] = int(t.refresh_request);
            j["check_request"] = int(t.check_request);
            j["check_variable"] = t.check_variable;
            j["check_pending"] = int(t.check_pending);
        }
        list.push_back(std::move(j));
    }
    out["fields"] = std::move(list);
    out["field_focus"] = f.focus;
}

}  // namespace q
