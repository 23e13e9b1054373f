// The sound-key lines of the key file: any text either gives three tables of
// 256 bytes or is refused naming the file and its line, the keys left as they were.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/sound/sound_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/quelon-fuzz-keys-" + std::to_string(getpid()) + ".key";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    const q::SoundKeys before = q::default_sound_keys();
    q::SoundKeys keys = before;
    q::Status read = q::read_sound_keys_file(path, keys);
    if (!read) {
        if (read.message().find(path + ":") == std::string::npos) std::abort();
        if (keys.effect != before.effect || keys.voice != before.voice || keys.bgm != before.bgm) std::abort();
    }
    std::remove(path.c_str());
    return 0;
}
