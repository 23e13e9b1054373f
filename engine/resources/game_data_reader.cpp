// Reading QUELON34.DAT section by section with bounds-checked reads.
#include <string_view>

#include "common/byte_reader.h"
#include "engine/resources/game_data_file.h"

namespace q {
namespace {

// A ByteReader that remembers which section it is in, for the error message.
class SectionReader {
public:
    SectionReader(const uint8_t* data, size_t size) : r_(data, size) {}

    // Call this before the reads it describes, because problem() reports whichever section was
    // entered last. Record 0 is a real record and is shown; the default of -1 leaves the record
    // number out.
    void enter(std::string_view section, int record = -1) {
        section_ = std::string(section);
        if (record >= 0) section_ += " (record " + std::to_string(record) + ")";
    }
    bool u8(uint8_t& v) { return r_.u8(v); }
    bool u16(uint16_t& v) { return r_.u16be(v); }
    bool u32(uint32_t& v) { return r_.u32be(v); }
    // The view is copied into a string of its own, so the result does not depend on the file image
    // staying in memory. On failure out keeps its previous value.
    bool text(std::string& out) {
        std::string_view s;
        if (!r_.cstring(s)) return false;
        out.assign(s);
        return true;
    }
    bool bytes(void* out, size_t n) { return r_.bytes(out, n); }
    bool failed() const { return r_.failed(); }
    // Takes everything from the current position to the end, which gives an empty vector when the
    // sections used up the data exactly.
    void rest(std::vector<uint8_t>& out) const { out.assign(r_.data() + r_.pos(), r_.data() + r_.size()); }
    Error problem() const { return Error{"ends inside the " + section_ + " at offset " + std::to_string(r_.pos())}; }

private:
    ByteReader r_;
    std::string section_;
};

bool read_head(SectionReader& r, GameDataFile& f) {
    r.enter("file tag");
    if (!r.bytes(f.tag.data(), f.tag.size())) return false;
    r.enter("reserved byte");
    if (!r.u8(f.reserved)) return false;
    r.enter("window title");
    if (!r.text(f.window_title)) return false;
    r.enter("short title");
    if (!r.text(f.short_title)) return false;
    r.enter("product key name");
    return r.text(f.product_key);
}

// The fields add up to kSettingsBlockBytes: one byte, one 16-bit number and nine more bytes make
// 12. The && chain is the file order, so reordering its terms would assign bytes to the wrong
// fields.
bool read_settings(SectionReader& r, DefaultSettings& s) {
    r.enter("settings block");
    return r.u8(s.reserved0) && r.u16(s.reserved1) && r.u8(s.skip_unread) && r.u8(s.choice_in_skip) &&
           r.u8(s.startup_display) && r.u8(s.text_speed) && r.u8(s.auto_speed) && r.u8(s.bg_red) &&
           r.u8(s.bg_green) && r.u8(s.bg_blue) && r.u8(s.bg_opacity);
}

bool read_font(SectionReader& r, GameDataFile& f) {
    r.enter("default font face");
    return r.text(f.default_font);
}

bool read_text_block(SectionReader& r, TextGeometry& t) {
    r.enter("text block");
    // Six bytes and two 16-bit numbers make the 10 bytes of kTextBlockBytes.
    return r.u8(t.lines) && r.u8(t.chars_per_line) && r.u8(t.glyph_size) && r.u8(t.sound_44k) &&
           r.u8(t.has_voices) && r.u8(t.voice_ducking) && r.u16(t.read_flag_bytes) && r.u16(t.title_scenario);
}

bool read_scenarios(SectionReader& r, GameDataFile& f) {
    r.enter("initial background name");
    if (!r.text(f.initial_background)) return false;
    // The block is one transition byte followed by ten 16-bit scenario numbers, 21 bytes in all.
    // The strings on either side are entered as sections of their own.
    r.enter("scenario block");
    if (!r.u8(f.initial_transition)) return false;
    for (uint16_t& s : f.no_title_scenarios)
        if (!r.u16(s)) return false;
    r.enter("save file prefix");
    return r.text(f.save_prefix);
}

bool read_layout(SectionReader& r, GameDataFile& f) {
    r.enter("layout block");
    if (!r.u8(f.thumbnail_code)) return false;
    // Word k sits at block offset 1 + 2k, after the thumbnail byte; word 2, for example, is at
    // offset 5. With 102 words the block is 1 + 204 = 205 bytes long.
    for (uint16_t& w : f.layout)
        if (!r.u16(w)) return false;
    r.enter("choice hover sound");
    if (!r.text(f.hover_sound)) return false;
    r.enter("choice select sound");
    return r.text(f.select_sound);
}

// Serves both the name table and the speaker colour table, which share one record format; the
// section argument keeps them apart in error messages.
bool read_names(SectionReader& r, std::array<RawNameRecord, kNameRecords>& table, std::string_view section) {
    for (int i = 0; i < kNameRecords; ++i) {
        RawNameRecord& n = table[size_t(i)];
        r.enter(section, i);
        if (!r.text(n.name) || !r.u8(n.red) || !r.u8(n.green) || !r.u8(n.blue)) return false;
    }
    return true;
}

bool read_transitions(SectionReader& r, GameDataFile& f) {
    for (int i = 0; i < kTransitionRecords; ++i) {
        RawTransition& t = f.transitions[size_t(i)];
        r.enter("transition table", i);
        if (!r.u8(t.mode)) return false;
        // Records vary in length: without a mask one takes 1 + 4 + 1 = 6 bytes, and mode 4 puts a
        // string after the mode byte. Reading a mask for another mode would swallow the duration
        // and shift everything after it.
        if (t.mode == kMaskTransitionMode && !r.text(t.mask)) return false;
        if (!r.u32(t.duration) || !r.u8(t.softness)) return false;
    }
    return true;
}

// The record is stored property by property, not system by system: three flake names, then three
// layers, three densities and so on. Hence one loop per property; merging them would mix up the
// systems' values.
bool read_snow_record(SectionReader& r, RawSnowRecord& rec) {
    auto& s = rec.systems;
    for (RawSnowSystem& sys : s)
        if (!r.text(sys.flake)) return false;
    for (RawSnowSystem& sys : s)
        if (!r.u16(sys.layer)) return false;
    for (RawSnowSystem& sys : s)
        if (!r.u16(sys.density)) return false;
    // Minimum and maximum stay paired within a system, so the order is min 0, max 0, min 1, max 1,
    // min 2, max 2. The sway values follow the same pattern.
    for (RawSnowSystem& sys : s)
        if (!r.u16(sys.speed_min) || !r.u16(sys.speed_max)) return false;
    for (RawSnowSystem& sys : s)
        if (!r.u16(sys.sway_min) || !r.u16(sys.sway_max)) return false;
    for (RawSnowSystem& sys : s)
        if (!r.u8(sys.wind_flag) || !r.u16(sys.wind_angle)) return false;
    for (RawSnowSystem& sys : s)
        if (!r.u16(sys.interval)) return false;
    return true;
}

bool read_snow(SectionReader& r, GameDataFile& f) {
    // The default snow byte is read under this section name too, so a file ending at either byte
    // reports "snow option".
    r.enter("snow option");
    if (!r.u8(f.snow_option) || !r.u8(f.default_snow)) return false;
    for (int i = 0; i < kSnowRecords; ++i) {
        r.enter("snow table", i);
        if (!read_snow_record(r, f.snow[size_t(i)])) return false;
    }
    return true;
}

bool read_bgm(SectionReader& r, GameDataFile& f) {
    for (int i = 0; i < kBgmRecords; ++i) {
        RawBgmRecord& b = f.bgm[size_t(i)];
        r.enter("BGM table", i);
        if (!r.text(b.name) || !r.u32(b.loop_start)) return false;
    }
    return true;
}

}  // namespace

Status read_game_data_file(const uint8_t* data, size_t size, GameDataFile& out) {
    // Resetting first clears values from an earlier read, such as masks that this file does not
    // carry. After a failure the object holds whatever was read up to that point.
    out = GameDataFile{};
    SectionReader r(data, size);
    // Strings make the section positions variable, so each section can only be found by reading
    // the ones before it. The chain stops at the first failure, which leaves the reader on the
    // section that problem() names.
    bool ok = read_head(r, out) && read_settings(r, out.settings) && read_font(r, out) &&
              read_text_block(r, out.text) && read_scenarios(r, out) && read_layout(r, out) &&
              read_names(r, out.names, "name table") && read_names(r, out.speakers, "speaker colour table") &&
              read_transitions(r, out) && read_snow(r, out) && read_bgm(r, out);
    if (!ok) return r.problem();
    // Extra bytes after the last section are kept and are not an error.
    r.rest(out.trailing);
    return {};
}

}  // namespace q
