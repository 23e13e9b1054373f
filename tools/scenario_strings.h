// String literals of scenario source. Source is UTF-8; the script holds
// Shift-JIS. Escapes in every string: \\ \" and \xNN (one raw byte). Message
// texts and speaker names also take the control codes of the message window:
//   \n          line break (FF 01)
//   \c{r,g,b}   text colour; each component a number 0-255 or a variable V[i]
//               (V[i]:TAG keeps a tag other than 1)      (FF 02 r g b)
//   \c{}        back to the default colour               (FF 03)
//   \N{k}       the current name of name record k, 0-51  (FF 100+k)
#pragma once
#include <string>
#include <string_view>

#include "common/result.h"

namespace q {
class Cp932Codec;
}

namespace q::tool {

// A plain string (file names, choice items) as Shift-JIS bytes. An error on a
// bad escape or a character without a Shift-JIS form.
Result<std::string> decode_plain_string(std::string_view body, Cp932Codec& codec);
// A message text or speaker name in its descrambled form, control codes included.
Result<std::string> decode_text_string(std::string_view body, Cp932Codec& codec);

// The inverse, for the disassembler: source text (without the quotes) that
// decodes back to exactly these bytes.
std::string encode_plain_string(std::string_view sjis);
std::string encode_text_string(std::string_view plain);
// The same with the caller's codec, for a whole listing converted string by string.
std::string encode_plain_string(std::string_view sjis, Cp932Codec& codec);
std::string encode_text_string(std::string_view plain, Cp932Codec& codec);

}  // namespace q::tool
