// The whole game's test cases for `qtool test`: the title screen, and a save
// and load round trip. The screenshots and the sound's digest are recorded by
// the first `qtool test`; the dump fields are written here.
#include "tools/game_template.h"

namespace q::tool {
namespace {

std::vector<uint8_t> bytes_of(std::string_view text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// The title as a JSON string, as the message shows it.
std::string json_string(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') {
            out += "”";  // as the scenario source writes it
            continue;
        }
        if (c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
    return out + "\"";
}

constexpr std::string_view kTitleEvents =
    "# The title screen: its picture, the game's title and the choice.\n"
    "#! until 2500\n"
    "#! screenshot 2000\n";

constexpr std::string_view kTitleExpect =
    "# Fields of the engine's dump at the end of the run (quelon34 --headless --dump).\n"
    "contexts.0.scenario = 0\n"
    "choice.open = true\n"
    "choice.items.0.text = \"はじめから\"\n"
    "choice.items.1.text = \"つづきから\"\n";

constexpr std::string_view kSaveLoadEvents =
    "# A save and a load: at the story's choice the game is saved in slot 1 (menu\n"
    "# 15 is ｾｰﾌﾞ), the player goes to the park and to the end, back on the title\n"
    "# picks つづきから and loads slot 1, and is back at the choice, in the room\n"
    "# with the guide and the music (redrawn by seen0903.src).\n"
    "#! until 28000\n"
    "#! screenshot 28000\n"
    "#! audio\n"
    "2500 click 320 208\n"
    "4500 key Enter\n"
    "6500 key Enter\n"
    "8000 key Enter\n"
    "10000 key Enter\n"
    "12000 menu 15\n"
    "13000 click 160 148\n"
    "15000 click 320 226\n"
    "18000 key Enter\n"
    "20000 key Enter\n"
    "23000 click 320 240\n"
    "24500 click 160 148\n";

constexpr std::string_view kSaveLoadExpect =
    "# Back at the choice of the room after the load, with the scene's variables\n"
    "# (V[1] the room, V[2] the guide, V[3] the music) and the music playing.\n"
    "contexts.0.scenario = 1\n"
    "choice.open = true\n"
    "message.text = \"「どこへ行きましょうか」\"\n"
    "variables.1 = 1\n"
    "variables.2 = 1\n"
    "variables.3 = 1\n"
    "save.writes = 1\n"
    "save.restores = 1\n"
    "channels.18.file = \"THEME.BGM\"\n"
    "channels.18.playing = true\n";

}  // namespace

std::vector<TemplateFile> template_test_cases(std::string_view title) {
    std::string title_expect(kTitleExpect);
    title_expect += "message.text = " + json_string(title) + "\n";
    return {{"tests/title.events", bytes_of(kTitleEvents)},
            {"tests/title.expect", bytes_of(title_expect)},
            {"tests/save_load.events", bytes_of(kSaveLoadEvents)},
            {"tests/save_load.expect", bytes_of(kSaveLoadExpect)}};
}

}  // namespace q::tool
