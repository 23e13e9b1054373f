#include "tools/scenario_key_option.h"

#include <cstring>

#include "common/log.h"
#include "engine/text/text_key.h"

namespace q::tool {

int take_key_option(const char* command, int argc, char** argv, int& i, KeyOption& out) {
    const char* arg = argv[i];
    bool key = !std::strcmp(arg, "--key"), file = !std::strcmp(arg, "--key-file"), game = !std::strcmp(arg, "--game");
    if (!key && !file && !game) return 0;
    if (i + 1 >= argc) {
        log_line_for(command, std::string(arg) + " needs a value");
        return -1;
    }
    std::string value = argv[++i];
    if (key) {
        if (!parse_text_key("text = " + value, "--key", out.key)) {
            log_line_for(command, "--key " + value + ": the text key is a number 0-255");
            return -1;
        }
        out.source = "--key";
        return 1;
    }
    std::string path = file ? value : value + (value.empty() || value.back() == '/' ? "" : "/") + kKeyFileName;
    Result<KeyFile> read = read_text_key_file(path, out.key);
    if (!read) {
        log_line_for(command, read.message());
        return -1;
    }
    if (*read == KeyFile::Loaded) {
        out.source = path;
        return 1;
    }
    if (game) return 1;  // a game without a key file uses the built-in key
    log_line_for(command, path + ": no such key file");
    return -1;
}

}  // namespace q::tool
