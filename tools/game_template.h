// The starting point of a new game: its data description with every key, a
// short story, and a small system image whose pieces match the description's
// window layout. `qtool new` writes them; `qtool dat build` takes keys that a
// description leaves out from the same description.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace q::tool {

// The game data description (TOML) with every key and a comment for each.
std::string template_game_toml(std::string_view title);

// A story in scenario source: a title page, a message, a choice and a jump.
std::string template_story_source(std::string_view title);

// The system image as 640x480 RGBA pixels, rows top-down.
std::vector<uint8_t> template_system_image();

constexpr int kTemplateImageWidth = 640;
constexpr int kTemplateImageHeight = 480;

}  // namespace q::tool
