// Encoding QUELON34.DAT from its sections (used by qtool and by tests).
#include "common/byte_reader.h"
#include "engine/resources/game_data_file.h"

namespace q {
namespace {

void write_settings(ByteWriter& w, const DefaultSettings& s) {
    w.u8(s.reserved0);
    w.u16be(s.reserved1);
    // The list order is the file order and must match read_settings; reserved1 stays outside it
    // because it is 16 bits wide.
    for (uint8_t v : {s.skip_unread, s.choice_in_skip, s.startup_display, s.text_speed, s.auto_speed, s.bg_red,
                      s.bg_green, s.bg_blue, s.bg_opacity})
        w.u8(v);
}

void write_text_block(ByteWriter& w, const TextGeometry& t) {
    for (uint8_t v : {t.lines, t.chars_per_line, t.glyph_size, t.sound_44k, t.has_voices, t.voice_ducking}) w.u8(v);
    w.u16be(t.read_flag_bytes);
    w.u16be(t.title_scenario);
}

void write_names(ByteWriter& w, const std::array<RawNameRecord, kNameRecords>& table) {
    for (const RawNameRecord& n : table) {
        w.cstring(n.name);
        w.u8(n.red);
        w.u8(n.green);
        w.u8(n.blue);
    }
}

void write_transitions(ByteWriter& w, const GameDataFile& f) {
    for (const RawTransition& t : f.transitions) {
        w.u8(t.mode);
        // The mask is written under the same test the reader uses. A mask held by a record of
        // another mode is dropped, since writing it would shift the reader's next fields.
        if (t.mode == kMaskTransitionMode) w.cstring(t.mask);
        w.u32be(t.duration);
        w.u8(t.softness);
    }
}

void write_snow_record(ByteWriter& w, const RawSnowRecord& rec) {
    const auto& s = rec.systems;
    // One loop per field keeps the stored layout: the layers of systems 0, 1 and 2 come out
    // together, then their densities, while each speed, sway and wind pair stays side by side.
    for (const RawSnowSystem& sys : s) w.cstring(sys.flake);
    for (const RawSnowSystem& sys : s) w.u16be(sys.layer);
    for (const RawSnowSystem& sys : s) w.u16be(sys.density);
    for (const RawSnowSystem& sys : s) { w.u16be(sys.speed_min); w.u16be(sys.speed_max); }
    for (const RawSnowSystem& sys : s) { w.u16be(sys.sway_min); w.u16be(sys.sway_max); }
    for (const RawSnowSystem& sys : s) { w.u8(sys.wind_flag); w.u16be(sys.wind_angle); }
    for (const RawSnowSystem& sys : s) w.u16be(sys.interval);
}

}  // namespace

void write_game_data_file(const GameDataFile& f, std::vector<uint8_t>& out) {
    // The vector may be reused, so old bytes go first and the image starts with the tag.
    out.clear();
    ByteWriter w(out);
    w.bytes(f.tag.data(), f.tag.size());
    w.u8(f.reserved);
    w.cstring(f.window_title);
    w.cstring(f.short_title);
    w.cstring(f.product_key);
    write_settings(w, f.settings);
    w.cstring(f.default_font);
    write_text_block(w, f.text);
    w.cstring(f.initial_background);
    w.u8(f.initial_transition);
    // No counts are written: the reader relies on the fixed array sizes.
    for (uint16_t s : f.no_title_scenarios) w.u16be(s);
    w.cstring(f.save_prefix);
    w.u8(f.thumbnail_code);
    for (uint16_t v : f.layout) w.u16be(v);
    w.cstring(f.hover_sound);
    w.cstring(f.select_sound);
    write_names(w, f.names);
    write_names(w, f.speakers);
    write_transitions(w, f);
    w.u8(f.snow_option);
    w.u8(f.default_snow);
    for (const RawSnowRecord& r : f.snow) write_snow_record(w, r);
    for (const RawBgmRecord& b : f.bgm) {
        w.cstring(b.name);
        w.u32be(b.loop_start);
    }
    // Puts back what the reader found after the BGM table, so a file read and written again keeps
    // those bytes.
    w.bytes(f.trailing.data(), f.trailing.size());
}

}  // namespace q
