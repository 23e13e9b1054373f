#include "tools/scenario_key_option.h"

#include <cstdio>
#include <cstring>

#include "engine/text/text_key.h"

namespace q::tool {

int take_key_option(const char* program, int argc, char** argv, int& i, KeyOption& out) {
    const char* arg = argv[i];
    bool key = !std::strcmp(arg, "--key"), file = !std::strcmp(arg, "--key-file"), game = !std::strcmp(arg, "--game");
    if (!key && !file && !game) return 0;
    if (i + 1 >= argc) {
        std::fprintf(stderr, "%s: %s needs a value\n", program, arg);
        return -1;
    }
    std::string value = argv[++i];
    if (key) {
        if (!parse_text_key("text = " + value, "--key", out.key)) {
            std::fprintf(stderr, "%s: --key %s: the text key is a number 0-255\n", program, value.c_str());
            return -1;
        }
        out.source = "--key";
        return 1;
    }
    std::string path = file ? value : value + (value.empty() || value.back() == '/' ? "" : "/") + kKeyFileName;
    Result<KeyFile> read = read_text_key_file(path, out.key);
    if (!read) {
        std::fprintf(stderr, "%s: %s\n", program, read.message().c_str());
        return -1;
    }
    if (*read == KeyFile::Loaded) {
        out.source = path;
        return 1;
    }
    if (game) return 1;  // a game without a key file uses the built-in key
    std::fprintf(stderr, "%s: %s: no such key file\n", program, path.c_str());
    return -1;
}

}  // namespace q::tool
