// The starting point of a new game: its data description with every key, the
// scenarios, the pictures, sounds, mask and cursor, the key file and two test
// cases. `qtool new` writes them; `qtool dat build` takes keys that a
// description leaves out from the bare game's description.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace q::tool {

// What kind of game `qtool new` writes: the whole small game (title, story,
// save and load screens, music, voice, effect, mask, cursor, tests) or the
// bare one (a title page, a message, a choice; saving forbidden).
enum class TemplateKind { Whole, Bare };

// The game data description (TOML) with every key and a comment for each.
std::string template_game_toml(std::string_view title, TemplateKind kind = TemplateKind::Bare);

// The title scenario (story.src) in scenario source.
std::string template_story_source(std::string_view title, TemplateKind kind = TemplateKind::Bare);

// The whole game's other scenarios: (file name, source) of the story and of
// the save screen, the load screen, their slot list and the scene's redraw.
std::vector<std::pair<std::string, std::string>> template_scenario_sources(std::string_view title);

// The system image as 640x480 RGBA pixels, rows top-down.
std::vector<uint8_t> template_system_image();

constexpr int kTemplateImageWidth = 640;
constexpr int kTemplateImageHeight = 480;

// A picture as RGBA pixels, rows top-down; `name` without the extension.
struct TemplatePicture {
    std::string name;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

std::vector<TemplatePicture> template_pictures();        // pictures/NAME.png
TemplatePicture template_wipe_mask();                     // masks/WIPE.png
std::vector<TemplatePicture> template_cursor_frames();    // cursor/frameN.png

// The sounds as plain WAV files. The music's BGM table entry loops from
// kTemplateMusicLoopStart, counted in sample frames.
constexpr int kTemplateMusicRate = 22050;
constexpr int kTemplateMusicLoopStart = 2 * kTemplateMusicRate;
std::vector<uint8_t> template_music();   // sounds/bgm/THEME.wav
std::vector<uint8_t> template_chime();   // sounds/effect/CHIME.wav
std::vector<uint8_t> template_voice();   // sounds/voice/GUIDE01.wav

// One file of a new game: its path under the game's folder and its bytes.
struct TemplateFile {
    std::string path;
    std::vector<uint8_t> bytes;
};

// The whole game's test cases: tests/NAME.events with what is expected of
// them beside (qtool test records the screenshots on its first run).
std::vector<TemplateFile> template_test_cases(std::string_view title);

// Every file of a new game of that kind, the pictures already as PNG.
std::vector<TemplateFile> template_files(std::string_view title, TemplateKind kind);

}  // namespace q::tool
