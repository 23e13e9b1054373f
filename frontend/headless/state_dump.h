// The engine state written at the end of a headless run (JSON).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "common/result.h"
#include "platform/headless/headless_boxes.h"

namespace q {

struct Engine;

struct RunSummary {
    uint32_t time_ms = 0;             // virtual time at the end
    std::string exit_reason;          // why the run ended
    std::vector<BoxRecord> messages;  // every message box shown
};

nlohmann::json dump_state(const Engine& eng, const RunSummary& run);

// Writes the dump, indented by two, to `path`.
Status write_state_dump(const std::string& path, const nlohmann::json& dump);

}  // namespace q
