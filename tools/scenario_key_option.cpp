#include "tools/scenario_key_option.h"

#include "engine/text/text_key.h"

namespace q::tool {
namespace {

Status take_key_value(const std::string& value, KeyOption& out) {
    if (!parse_text_key("text = " + value, "--key", out.key)) return Error{"--key " + value + ": the text key is a number 0-255"};
    out.source = "--key";
    return {};
}

// A key file named by --key-file, or the game's by --game (which may have none:
// a game without a key file uses the built-in key).
Status take_key_file(const std::string& value, bool game, KeyOption& out) {
    const std::string path =
        game ? value + (value.empty() || value.back() == '/' ? "" : "/") + kKeyFileName : value;
    Result<KeyFile> read = read_text_key_file(path, out.key);
    if (!read) return read.error();
    if (*read == KeyFile::Loaded) out.source = path;
    else if (!game) return Error{path + ": no such key file"};
    return {};
}

}  // namespace

Status read_key_options(const ParsedOptions& given, KeyOption& out) {
    for (const ParsedOptions::Given& g : given.in_order) {
        Status st;
        if (g.first == "--key") st = take_key_value(g.second[0], out);
        else if (g.first == "--key-file" || g.first == "--game") st = take_key_file(g.second[0], g.first == "--game", out);
        if (!st) return st;
    }
    return {};
}

}  // namespace q::tool
