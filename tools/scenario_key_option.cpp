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
    std::string error;
    if (key) {
        if (parse_text_key("text = " + value, "--key", out.key, error) != KeyFileResult::Loaded) {
            std::fprintf(stderr, "%s: --key %s: the text key is a number 0-255\n", program, value.c_str());
            return -1;
        }
        out.source = "--key";
        return 1;
    }
    std::string path = file ? value : value + (value.empty() || value.back() == '/' ? "" : "/") + kKeyFileName;
    switch (read_text_key_file(path, out.key, error)) {
        case KeyFileResult::Loaded: out.source = path; return 1;
        case KeyFileResult::Absent:
            if (game) return 1;  // a game without a key file uses the built-in key
            std::fprintf(stderr, "%s: %s: no such key file\n", program, path.c_str());
            return -1;
        case KeyFileResult::Bad: std::fprintf(stderr, "%s: %s\n", program, error.c_str()); return -1;
    }
    return -1;
}

}  // namespace q::tool
