// The three 256-byte key tables that scramble sound files' sample bytes. They
// are settings: built-in defaults, overridden by the game's key file
// "QUELON34.KEY" with lines "effect = ", "voice = " and "bgm = ", each followed
// by 512 hexadecimal digits (the 256 bytes in order). Other lines are skipped.
#pragma once
#include <string>
#include <vector>

#include "common/result.h"
#include "engine/sound/sound_state.h"

namespace q {

SoundKeys default_sound_keys();

// Reads the sound key lines of a key file into `keys`; a missing file leaves
// them as they are. An error names the file, the line and the problem.
Status read_sound_keys_file(const std::string& path, SoundKeys& keys);

// The 512 hexadecimal digits of a table.
std::string key_table_hex(const std::array<uint8_t, kSoundKeyBytes>& table);

// Scrambles (or unscrambles: the same operation) `data` as the bytes of a data
// chunk starting at offset 0.
void scramble_sound_data(std::vector<uint8_t>& data, const std::array<uint8_t, kSoundKeyBytes>& key);

}  // namespace q
