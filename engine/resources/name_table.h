// The current names of the name table, as the text-input fields read and write
// them. Names are code page 932; a record number outside the table names no
// record: it reads as empty and writes change nothing.
#pragma once
#include <string_view>

#include "engine/resources/game_config.h"

namespace q {

std::string_view current_name(const GameConfig& c, int record);
// Stores the name, cut at a character boundary to what the record holds.
void set_current_name(GameConfig& c, int record, std::string_view cp932);
// The current name becomes the record's edit copy again.
void current_name_from_edit_copy(GameConfig& c, int record);

}  // namespace q
