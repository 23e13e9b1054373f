// Every file of a new game, as `qtool new` writes them.
#include <cstring>

#include "common/png_io.h"
#include "engine/sound/sound_keys.h"
#include "tools/game_template.h"

namespace q::tool {
namespace {

// Copies the characters only: a string_view counts no terminating zero, so none ends up in the
// file.
std::vector<uint8_t> bytes_of(std::string_view text) { return std::vector<uint8_t>(text.begin(), text.end()); }

std::vector<uint8_t> png_of(const TemplatePicture& p) {
    std::vector<uint8_t> png;
    (void)encode_png_rgba(p.width, p.height, p.rgba.data(), png);
    return png;
}

// A small generator for the game's own keys, seeded by its title, so that a
// game's keys stay what they were when `qtool new` is run again alike.
struct KeyDice {
    // The title's bytes are folded in by a 64-bit FNV-1a hash; the unsigned char in the loop keeps
    // bytes above 0x7F from being sign-extended into the upper bits. An empty title leaves the
    // starting value.
    uint64_t state;
    explicit KeyDice(std::string_view title) : state(0xcbf29ce484222325ull) {
        for (unsigned char c : title) state = (state ^ c) * 0x100000001b3ull;
    }
    // One step of a linear congruential generator modulo 2^64. The top byte is handed out because
    // the low bits of such a generator repeat after short periods.
    uint8_t next() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return uint8_t(state >> 56);
    }
};

// The draws come from one running state in a fixed order: text key, then effect, voice and bgm. An
// extra draw or a swapped group would change the later tables for the same title.
std::string key_file(std::string_view title) {
    KeyDice dice(title);
    std::string out =
        "# The keys of this game, copied by `qtool build` into install/0/QUELON34.KEY,\n"
        "# where the engine reads them: the one-byte key that scrambles message texts\n"
        "# and the 256-byte tables that scramble the samples of effects, voices and\n"
        "# music. `qtool new` drew them at random; any values work, as long as the\n"
        "# game's files are built with the same ones.\n";
    // Zero is drawn again, so the text key lies in 0x01 to 0xFF.
    uint8_t text_key = 0;
    while (text_key == 0) text_key = dice.next();
    // The line takes 12 characters and the ending zero, well within 32.
    char line[32];
    std::snprintf(line, sizeof line, "text = 0x%02X\n", text_key);
    out += line;
    for (const char* group : {"effect", "voice", "bgm"}) {
        std::array<uint8_t, kSoundKeyBytes> table{};
        for (uint8_t& b : table) b = dice.next();
        out += std::string(group) + " = " + key_table_hex(table) + "\n";
    }
    return out;
}

constexpr std::string_view kCursorSettings =
    "# The animated cursor CUR/QUELON32.ANI, built by `qtool build` from the\n"
    "# frames beside this file (every PNG here, in the order of their names).\n"
    "rate = 150       # milliseconds each frame shows\n"
    "hotspot = 0,0    # the pixel that points\n";

}  // namespace

std::vector<TemplateFile> template_files(std::string_view title, TemplateKind kind) {
    std::vector<TemplateFile> out;
    out.push_back({"game.toml", bytes_of(template_game_toml(title, kind))});
    out.push_back({"story.src", bytes_of(template_story_source(title, kind))});
    TemplatePicture system{"system", kTemplateImageWidth, kTemplateImageHeight, template_system_image()};
    out.push_back({"system.png", png_of(system)});
    // A bare game ends here with three files; it gets no game.key, since key_file is reached only
    // for the whole game.
    if (kind == TemplateKind::Bare) return out;

    for (auto& [name, source] : template_scenario_sources(title)) out.push_back({name, bytes_of(source)});
    for (const TemplatePicture& p : template_pictures()) out.push_back({"pictures/" + p.name + ".png", png_of(p)});
    out.push_back({"masks/WIPE.png", png_of(template_wipe_mask())});
    out.push_back({"sounds/bgm/THEME.wav", template_music()});
    out.push_back({"sounds/effect/CHIME.wav", template_chime()});
    out.push_back({"sounds/voice/GUIDE01.wav", template_voice()});
    // The frames are named frame0 to frame3, so sorting by name gives the order of the animation.
    for (const TemplatePicture& p : template_cursor_frames()) out.push_back({"cursor/" + p.name + ".png", png_of(p)});
    out.push_back({"cursor/cursor.txt", bytes_of(kCursorSettings)});
    out.push_back({"game.key", bytes_of(key_file(title))});
    for (const TemplateFile& t : template_test_cases(title)) out.push_back(t);
    return out;
}

}  // namespace q::tool
