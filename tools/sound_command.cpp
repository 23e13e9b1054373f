// qtool sound: scrambles a plain WAV file into a game sound file and back.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "common/file_access.h"
#include "common/game_path.h"
#include "common/log.h"
#include "engine/sound/sound_keys.h"
#include "engine/sound/wave_file.h"
#include "engine/text/text_key.h"
#include "tools/commands.h"
#include "tools/options.h"

namespace q::tool {
namespace {

constexpr OptionDef kOptions[] = {
    {"-o", 1, "OUT", "the file to write (required)"},
    {"--group", 1, "effect|voice|bgm", "whose key table scrambles the samples (required)"},
    {"--game", 1, "DIR", "the key tables of the game's QUELON34.KEY"},
    {"--key-file", 1, "FILE", "the key tables of another key file"},
};
constexpr CommandDef kEncodeCommand{
    "qtool sound encode IN.wav --group effect|voice|bgm -o OUT",
    "Scrambles the sample bytes of a PCM WAV file (8 or 16 bits, mono or stereo,\n"
    "any rate) with the group's key table, giving an .MSE, .KOE or .BGM file. The\n"
    "header chunks stay as they are. The key tables are the built-in ones unless\n"
    "the key file has effect =, voice = or bgm = lines.\n",
    kOptions, 1, 1};
constexpr CommandDef kDecodeCommand{
    "qtool sound decode IN --group effect|voice|bgm -o OUT.wav",
    "Gives the plain WAV file of a game sound file back; otherwise as encode.\n",
    kOptions, 1, 1};

bool parse_group(const std::string& s, SoundGroup& g) {
    if (s == "effect") g = SoundGroup::Effect;
    else if (s == "voice") g = SoundGroup::Voice;
    else if (s == "bgm") g = SoundGroup::Bgm;
    else return false;
    return true;
}

// The key file the options name: the last of --game and --key-file; empty for none.
std::string key_file_of(const ParsedOptions& p) {
    std::string key_file;
    for (const ParsedOptions::Given& g : p.in_order)
        if (g.first == "--key-file") key_file = g.second[0];
        else if (g.first == "--game") key_file = g.second[0] + "/" + kKeyFileName;
    return key_file;
}

// The key tables: the built-in ones, or those of the key file the options name.
// False after the message.
bool read_keys(const ParsedOptions& p, SoundKeys& keys) {
    keys = default_sound_keys();
    const std::string key_file = key_file_of(p);
    if (key_file.empty()) return true;
    if (Status st = read_sound_keys_file(key_file, keys); !st) {
        log_line_for("sound", st.message());
        return false;
    }
    return true;
}

// XORs the sample bytes of the sound file `in` with `key` into `out`; the exit status.
int scramble_file(const std::string& in, const std::string& out, const std::array<uint8_t, kSoundKeyBytes>& key) {
    std::vector<uint8_t> bytes;
    if (Status read = read_game_file(in, bytes); !read) {
        log_line_for("sound", read.message());
        return 1;
    }
    Result<WaveHeader> h = parse_wave_header(bytes.data(), bytes.size(), uint32_t(bytes.size()));
    if (!h) {
        log_line_for("sound", in + ": " + h.message());
        return 1;
    }
    for (uint32_t i = 0; i < h->data_size; ++i) bytes[h->data_offset + i] ^= key[i & 0xFF];
    if (Status st = write_file_atomic(out, bytes.data(), bytes.size()); !st) {
        log_line_for("sound", st.message());
        return 1;
    }
    return 0;
}

int scramble(const ParsedOptions& p, const CommandDef& def, const char* command) {
    SoundGroup group;
    if (!p.has_text("-o") || !p.has("--group")) return usage_failure(command, def, "needs IN, --group and -o OUT");
    if (!parse_group(p.values("--group")[0], group))
        return usage_failure(command, def, "--group takes effect, voice or bgm, not '" + p.values("--group")[0] + "'");
    SoundKeys keys;
    if (!read_keys(p, keys)) return 1;
    return scramble_file(p.operands[0], p.values("-o")[0], keys.of(group));
}

int run_encode(const ParsedOptions& p) { return scramble(p, kEncodeCommand, "sound encode"); }
int run_decode(const ParsedOptions& p) { return scramble(p, kDecodeCommand, "sound decode"); }

constexpr SubcommandDef kSubcommands[] = {
    {"encode", &kEncodeCommand, run_encode},
    {"decode", &kDecodeCommand, run_decode},
};
constexpr CommandGroupDef kGroup{"sound",
                                 "encode scrambles a plain WAV file into a game sound file, decode gives the\n"
                                 "plain WAV file back.\n",
                                 kSubcommands};

}  // namespace

int cmd_sound(int argc, char** argv) { return run_subcommand(kGroup, argc, argv); }

}  // namespace q::tool
