// The scrambling of message and speaker-name texts in scenario files, and the
// text key as a per-game setting.
//
// Every stored byte of a text operand, its terminator included, is XORed with a
// one-byte key. A message text ends at the stored byte that descrambles to 0x00,
// a speaker name at the one that descrambles to 0x01. One exception: a
// descrambled pair FF 02 (a colour change) is followed by three colour
// components stored as they are, each a tag byte and then one byte (tag 0) or
// two bytes (any other tag, a big-endian variable index).
//
// The key is a setting: kDefaultTextKey unless the game carries a key file,
// "QUELON34.KEY" beside its game data file, with a line "text = VALUE" (decimal
// or 0x-hex, 0-255). Other lines of the file belong to other keys and are
// skipped here; '#' starts a comment.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/key_file.h"
#include "common/result.h"

namespace q {


constexpr uint8_t kDefaultTextKey = 0x5A;
constexpr uint8_t kTextTerminator = 0x00;  // message text (0x00)
constexpr uint8_t kNameTerminator = 0x01;  // speaker name (0x01)

// Bytes of the scrambled operand at `p` (terminator included) within `avail`
// bytes; 0 when it does not end inside them.
size_t scrambled_length(const uint8_t* p, size_t avail, uint8_t key, uint8_t terminator);

// Descrambles a whole operand of `size` bytes (as measured by scrambled_length)
// into `out`: the text without its terminator, colour components copied as stored.
void descramble_text(const uint8_t* p, size_t size, uint8_t key, uint8_t terminator, std::string& out);

// The inverse: `plain` is descrambled text in the form descramble_text gives (FF 02
// followed by the three colour components). Appends the stored bytes and the
// scrambled terminator. Fails when `plain` is malformed (a colour change cut
// short, or a byte that would end the operand early).
Status scramble_text(std::string_view plain, uint8_t key, uint8_t terminator, std::vector<uint8_t>& out);

enum class KeyFile { Absent, Loaded };

// Reads the text key from a key file. Absent: the file does not exist. Loaded:
// the file is well formed (a file without a text line leaves `key` as it is).
// A malformed file fails with the file, the line and the problem, and `key`
// is unchanged.
Result<KeyFile> read_text_key_file(const std::string& path, uint8_t& key);

// Parses key file text (as read_text_key_file does with the file's contents).
Status parse_text_key(std::string_view text, const std::string& file_name, uint8_t& key);

// Start-up: takes the game's text key from the key file beside its game data
// file `game_data_file` into `key` (the script's). A missing file keeps the
// built-in key. Fails (naming the file, the line and the problem) when the
// file is malformed; the key is then unchanged.
Status load_text_key_setting(uint8_t& key, const std::string& game_data_file);

}  // namespace q
