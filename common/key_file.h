// The game's key file beside its data file: the text key and the sound key
// tables, read by the engine and qtool.
#pragma once

namespace q {

constexpr const char* kKeyFileName = "QUELON34.KEY";

}  // namespace q
