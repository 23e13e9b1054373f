/*
 * Compares the byte length of strings in a GameDataFile with the room the engine has for them and
 * returns a line of text for those that are too long. overlong_strings supplies the keys and
 * capacities, check measures a string and kept works out the limit. The data itself is not
 * changed.
 */
#include "tools/dat_limits.h"

#include <algorithm>

#include "engine/resources/game_data_file.h"
#include "engine/resources/text_escapes.h"

namespace q::tool {
namespace {

// Bytes kept of a string read through the string scratch buffer into a field of
// `capacity` bytes (inline strings skip the scratch).
size_t kept(size_t capacity, bool through_scratch) {
    // One byte of the capacity is not available for text, so a 9-byte field keeps at most 8. The
    // scratch buffer loses a byte in the same way, and the smaller limit applies. The capacity
    // must be at least 1, or the subtraction wraps round.
    size_t field = capacity - 1;
    return through_scratch ? std::min(field, kStringScratchBytes - 1) : field;
}

void check(std::vector<std::string>& out, const std::string& key, const std::string& value, size_t capacity,
           bool through_scratch = true) {
    size_t limit = kept(capacity, through_scratch);
    if (value.size() > limit)
        out.push_back(key + ": " + std::to_string(value.size()) + " bytes; the engine keeps " +
                      std::to_string(limit));
}

}  // namespace

std::vector<std::string> overlong_strings(const GameDataFile& f) {
    std::vector<std::string> out;
    check(out, "window_title", f.window_title, 128);
    check(out, "short_title", f.short_title, 128);
    check(out, "product_key", f.product_key, 105);
    check(out, "default_font", f.default_font, 128);
    check(out, "initial_background", f.initial_background, 12);
    check(out, "save_prefix", f.save_prefix, 12);
    check(out, "hover_sound", f.hover_sound, 12);
    check(out, "select_sound", f.select_sound, 12);
    // One index serves both tables, so speakers must have at least as many records as names. These
    // fields skip the scratch: an 80-byte name is reported as keeping 79.
    for (size_t i = 0; i < f.names.size(); ++i) {
        check(out, "tables.names[" + std::to_string(i) + "].name", f.names[i].name, 80, false);
        check(out, "tables.speakers[" + std::to_string(i) + "].name", f.speakers[i].name, 80, false);
    }
    for (size_t i = 0; i < f.transitions.size(); ++i)
        check(out, "tables.transitions[" + std::to_string(i) + "].mask", f.transitions[i].mask, 9);
    for (size_t i = 0; i < f.snow.size(); ++i)
        for (size_t k = 0; k < 3; ++k)
            check(out, "tables.snow[" + std::to_string(i) + "][" + std::to_string(k) + "].flake",
                  f.snow[i].systems[k].flake, 9);
    for (size_t i = 0; i < f.bgm.size(); ++i)
        check(out, "tables.bgm[" + std::to_string(i) + "].name", f.bgm[i].name, 12);
    return out;
}

}  // namespace q::tool
