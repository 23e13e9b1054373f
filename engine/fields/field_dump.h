// The text-input fields in the headless state dump.
#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/fields/field_state.h"

namespace q {

// `fields`: the four records (display 0, 1, edit 0, 1) and `field_focus`.
void dump_field_state(const FieldState& f, nlohmann::json& out);

}  // namespace q
