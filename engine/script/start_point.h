// Where the main context starts when the player asks for a place (quelon34
// --start SCENARIO[:LABEL]): the scenario file must be there, and a label is
// looked up in the labels file beside it (SEENnnnn.LBL, written by qtool
// build: one "LABEL OFFSET" a line, '#' starts a comment), since a scenario
// file keeps no names of its own.
#pragma once
#include <cstdint>
#include <string>

#include "common/result.h"

namespace q {

// The position to start at in scenario `scenario` of the TXT folder `txt_dir`
// (ending in '/'): 2 without a label, the label's offset with one. Fails
// with a message that names the scenario, the label and the files looked at.
Result<uint32_t> find_start_point(const std::string& txt_dir, int scenario, const std::string& label);

}  // namespace q
