// qtool sound: scrambles a plain WAV file into a game sound file and back.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/file_access.h"
#include "common/game_path.h"
#include "common/log.h"
#include "engine/sound/sound_keys.h"
#include "engine/sound/wave_file.h"
#include "engine/text/text_key.h"
#include "tools/commands.h"

namespace q::tool {
namespace {

constexpr const char* kUsage =
    "usage: qtool sound encode IN.wav --group effect|voice|bgm -o OUT [--game DIR | --key-file FILE]\n"
    "       qtool sound decode IN --group effect|voice|bgm -o OUT.wav [--game DIR | --key-file FILE]\n"
    "\n"
    "encode scrambles the sample bytes of a PCM WAV file (8 or 16 bits, mono or\n"
    "stereo, any rate) with the group's key table, giving an .MSE, .KOE or .BGM\n"
    "file; decode gives the plain WAV back. The header chunks stay as they are.\n"
    "The key tables are the built-in ones unless the game's QUELON34.KEY (--game)\n"
    "or another key file (--key-file) has effect =, voice = or bgm = lines.\n";

bool parse_group(const std::string& s, SoundGroup& g) {
    if (s == "effect") g = SoundGroup::Effect;
    else if (s == "voice") g = SoundGroup::Voice;
    else if (s == "bgm") g = SoundGroup::Bgm;
    else return false;
    return true;
}

}  // namespace

int cmd_sound(int argc, char** argv) {
    if (argc >= 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc < 3 || (std::strcmp(argv[1], "encode") && std::strcmp(argv[1], "decode"))) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::string in = argv[2], out, key_file, group_name;
    for (int i = 3; i < argc; ++i) {
        std::string a = argv[i];
        std::string v = i + 1 < argc ? argv[i + 1] : "";
        if (a == "-o" && i + 1 < argc) out = v, ++i;
        else if (a == "--group" && i + 1 < argc) group_name = v, ++i;
        else if (a == "--key-file" && i + 1 < argc) key_file = v, ++i;
        else if (a == "--game" && i + 1 < argc) key_file = v + "/" + kKeyFileName, ++i;
        else {
            log_line_for("sound", "unknown option " + a);
            return 2;
        }
    }
    SoundGroup group;
    if (out.empty() || !parse_group(group_name, group)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    SoundKeys keys = default_sound_keys();
    if (!key_file.empty()) {
        if (Status st = read_sound_keys_file(key_file, keys); !st) {
            log_line_for("sound", st.message());
            return 1;
        }
    }
    std::vector<uint8_t> bytes;
    if (!read_game_file(in, bytes)) {
        log_line_for("sound", in + ": cannot be read");
        return 1;
    }
    Result<WaveHeader> h = parse_wave_header(bytes.data(), bytes.size(), uint32_t(bytes.size()));
    if (!h) {
        log_line_for("sound", in + ": " + h.message());
        return 1;
    }
    const auto& key = keys.of(group);
    for (uint32_t i = 0; i < h->data_size; ++i) bytes[h->data_offset + i] ^= key[i & 0xFF];
    if (Status st = write_whole_file(out, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        !st) {
        log_line_for("sound", st.message());
        return 1;
    }
    return 0;
}

}  // namespace q::tool
