// The game's animated cursor: QUELON32.ANI from the CUR folder (QUELON08.ANI
// when the operating-system flag is clear), handed to the window; the system
// arrow stays when the file is missing or damaged, and stderr says which.
#pragma once

namespace q {

struct Engine;

void load_game_cursor(Engine& eng);

}  // namespace q
