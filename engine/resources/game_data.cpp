/*
 * Turns the raw sections of the game data file into the GameConfig the engine runs on. Both
 * loading entry points fetch the bytes their own way and then share one parse, which decodes into
 * a temporary GameDataFile before any configuration field is touched. Strings are converted with a
 * mode and the capacity of their destination field, while numbers are copied across or reshaped.
 * The registry key comes last because it is built from an already converted string.
 */
#include "engine/resources/game_data.h"

#include <algorithm>
#include <string_view>

#include "common/game_path.h"
#include "common/log.h"
#include "engine/resources/file_buffer.h"
#include "engine/resources/game_data_file.h"
#include "engine/resources/layout_block.h"
#include "engine/resources/text_escapes.h"
#include "engine/resources/resource_state.h"

namespace q {

const char* const kGameDataFailureText =
    "ＱＵＥＬＯＮ３４.ＤＡＴの読み込みに失敗しました。\n\n"
    "正しくインストールできなかったか､インストール後にファイルが壊れてしまったようです｡\n"
    "スキャンディスクなどでインストールするドライブをチェックした後､再インストールしてください｡";

namespace {

// A string read through the string scratch buffer into a field.
template <size_t N>
void scratch_string(const std::string& raw, StringCopy mode, std::array<char, N>& field) {
    copy_game_string(scratch_part(raw), mode, field.data(), N);
}

// A string read straight into its field (the name tables).
template <size_t N>
void inline_string(const std::string& raw, std::array<char, N>& field) {
    copy_game_string(raw, StringCopy::Plain, field.data(), N);
}

// Packs to 0x00RRGGBB: red 255, green 128, blue 0 gives 0xFF8000.
uint32_t rgb(const RawNameRecord& r) { return (uint32_t(r.red) << 16) | (uint32_t(r.green) << 8) | r.blue; }

int32_t wind_hundredths(const RawSnowSystem& s) {
    // A flagged angle is mirrored, so 90 becomes 270 and is stored as 27000. Flagged 0 gives 36000
    // rather than 0, and a flagged angle above 360 goes negative, hence the signed type.
    int32_t degrees = s.wind_flag ? 360 - int32_t(s.wind_angle) : int32_t(s.wind_angle);
    return degrees * 100;
}

void copy_names(const GameDataFile& f, GameConfig& c) {
    for (size_t i = 0; i < size_t(kNameRecords); ++i) {
        NameRecord& n = c.names[i];
        inline_string(f.names[i].name, n.name);
        // Both copies are taken from the converted field, not from the raw string, so all three
        // start out identical and within the field's capacity.
        n.current = n.name;
        n.edit = n.name;
        n.colour = rgb(f.names[i]);
        inline_string(f.speakers[i].name, c.speakers[i].name);
        c.speakers[i].colour = rgb(f.speakers[i]);
    }
}

void copy_transitions(const GameDataFile& f, GameConfig& c) {
    for (size_t i = 0; i < size_t(kTransitionRecords); ++i) {
        const RawTransition& in = f.transitions[i];
        TransitionRecord& t = c.transitions[i];
        t.mode = in.mode;
        // Clearing first keeps a mask from an earlier load out of a record whose mode carries
        // none.
        t.mask.fill(0);
        if (in.mode == kMaskTransitionMode) scratch_string(in.mask, StringCopy::Plain, t.mask);
        t.duration = in.duration;
        t.softness = in.softness;
    }
}

void copy_snow(const GameDataFile& f, GameConfig& c) {
    for (size_t i = 0; i < size_t(kSnowRecords); ++i) {
        SnowRecord& out = c.snow[i];
        for (size_t k = 0; k < 3; ++k) {
            // The file structure keeps one struct per system; the configuration keeps one array
            // per property, so system k lands at index k of each array.
            const RawSnowSystem& s = f.snow[i].systems[k];
            scratch_string(s.flake, StringCopy::Plain, out.flake[k]);
            out.layer[k] = s.layer;
            out.density[k] = s.density;
            out.speed_min[k] = s.speed_min;
            out.speed_max[k] = s.speed_max;
            out.sway_min[k] = s.sway_min;
            out.sway_max[k] = s.sway_max;
            out.wind[k] = wind_hundredths(s);
            out.interval[k] = s.interval;
        }
    }
}

void build_registry_key(GameConfig& c) {
    // Reads the converted product key from the configuration, not the raw one, so the field must
    // already be filled.
    std::string key = std::string(kRegistryKeyPrefix) + c.product_key.data();
    copy_game_string(key, StringCopy::Plain, c.registry_key.data(), c.registry_key.size());
}

}  // namespace


void config_from_file(const GameDataFile& f, GameConfig& c) {
    c.reserved = f.reserved;
    scratch_string(f.window_title, StringCopy::Escaped, c.window_title);
    scratch_string(f.short_title, StringCopy::Escaped, c.short_title);
    scratch_string(f.product_key, StringCopy::ProductKey, c.product_key);
    c.defaults = f.settings;
    scratch_string(f.default_font, StringCopy::Escaped, c.default_font);
    c.text = f.text;
    scratch_string(f.initial_background, StringCopy::Plain, c.initial_background);
    c.initial_transition = f.initial_transition;
    c.no_title_scenarios = f.no_title_scenarios;
    scratch_string(f.save_prefix, StringCopy::Plain, c.save_prefix);
    c.thumbnail_code = f.thumbnail_code;
    c.layout = f.layout;
    scratch_string(f.hover_sound, StringCopy::Escaped, c.hover_sound);
    scratch_string(f.select_sound, StringCopy::Escaped, c.select_sound);
    copy_names(f, c);
    copy_transitions(f, c);
    c.snow_option = f.snow_option;
    c.default_snow = f.default_snow;
    copy_snow(f, c);
    for (size_t i = 0; i < size_t(kBgmRecords); ++i) {
        scratch_string(f.bgm[i].name, StringCopy::Plain, c.bgm[i].name);
        c.bgm[i].loop_start = f.bgm[i].loop_start;
    }
    build_registry_key(c);
}

Status parse_game_data(const uint8_t* data, size_t size, GameConfig& out) {
    GameDataFile file;
    // Returning here leaves out untouched, since decoding has only written to the local file
    // object.
    if (Status read = read_game_data_file(data, size, file); !read) return read;
    config_from_file(file, out);
    return {};
}

Status read_game_data_at(const std::string& path, std::vector<uint8_t>& bytes, GameConfig& out) {
    Q_TRY(read_game_file(path, bytes));
    Status parsed = parse_game_data(bytes.data(), bytes.size(), out);
    // The reader's message completes the sentence, as in "<path>: the file ends inside the BGM
    // table (record 3) at offset 1234".
    if (!parsed) return Error{path + ": the file " + parsed.message()};
    return {};
}

Status load_game_data(ResourceState& res) {
    const std::string& path = res.paths.game_data_file;
    Q_TRY(read_into_file_buffer(res, path));
    // The length comes from res.file_length rather than from the size of the buffer, so the parse
    // stops at the end of this file's data.
    Status parsed = parse_game_data(res.file_buffer.data(), res.file_length, res.config);
    if (!parsed) return Error{path + ": the file " + parsed.message()};
    return {};
}

}  // namespace q
