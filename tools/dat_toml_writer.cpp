// Writing the game data description in file order, one record per line.
#include <cstdio>
#include <string>

#include "common/sjis.h"
#include "engine/resources/game_data_file.h"
#include "tools/dat_layout_fields.h"
#include "tools/dat_toml.h"

namespace q::tool {
namespace {

// Two uppercase digits per byte, high half first and with no separators: the bytes 0x0A 0xFF give
// "0AFF". The casts to uint8_t are needed because char may be signed, and a negative value shifted
// right would index before the start of kDigits.
std::string hex_bytes(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (char c : bytes) {
        out += kDigits[uint8_t(c) >> 4];
        out += kDigits[uint8_t(c) & 15];
    }
    return out;
}

bool is_control(unsigned char c) { return c < 0x20 || c == 0x7F; }

// A TOML string: literal when it can be, else basic with escapes.
std::string quoted(std::string_view utf8) {
    // A literal string knows no escapes, so a single quote or a control character, tab included,
    // forces the basic form below. A backslash alone does not: "\S" stays literal and keeps its
    // single backslash.
    bool literal = true;
    for (unsigned char c : utf8) literal = literal && c != '\'' && !is_control(c);
    if (literal) return "'" + std::string(utf8) + "'";
    std::string out = "\"";
    for (unsigned char c : utf8) {
        if (c == '"' || c == '\\') { out += '\\'; out += char(c); }
        else if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (is_control(c)) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04X", c);
            out += buf;
        } else out += char(c);
    }
    return out + "\"";
}

// A Shift-JIS string as text, or as bytes when it does not convert both ways.
std::string sjis_value(std::string_view sjis) {
    std::string utf8 = cp932_to_utf8(sjis);
    std::string back;
    // Text is chosen only if converting it back gives the very same bytes. A CP932 character that
    // has two codes may come back as the other one, and the hex form then keeps the stored code.
    if (utf8_to_cp932(utf8, back) && back == sjis) return quoted(utf8);
    return "{ bytes = '" + hex_bytes(sjis) + "' }";
}

// The tag is judged as plain ASCII, not as Shift-JIS. The bytes 44 41 54 give 'DAT', while 44 41
// 00 give { bytes = '444100' } because of the zero byte.
std::string tag_value(const std::array<uint8_t, kGameDataTagBytes>& tag) {
    std::string_view bytes(reinterpret_cast<const char*>(tag.data()), tag.size());
    bool printable = true;
    for (unsigned char c : bytes) printable = printable && c >= 0x20 && c < 0x7F;
    return printable ? quoted(bytes) : "{ bytes = '" + hex_bytes(bytes) + "' }";
}

// Collects the whole description in text_. Values handed to key() must already be valid TOML,
// since nothing is quoted or escaped here; line() without an argument adds the blank line before a
// section.
class Out {
public:
    void line(std::string_view s = {}) { text_ += s; text_ += '\n'; }
    void key(std::string_view k, const std::string& v) { line(std::string(k) + " = " + v); }
    void num(std::string_view k, unsigned long v) { key(k, std::to_string(v)); }
    std::string text_;
};

// Red takes the highest byte: 192, 224, 255 gives 0xC0E0FF. The padding to two digits keeps each
// component in its place when it is below 16.
std::string hex_colour(const RawNameRecord& r) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%02X%02X%02X", r.red, r.green, r.blue);
    return buf;
}

// These overloads decide which records at the end of a table are left out. A record counts as
// empty only when every field tested is zero or an empty string, so a field added to a record must
// be added here too, or its value could vanish with the record.
bool is_empty(const RawNameRecord& r) { return r.name.empty() && !r.red && !r.green && !r.blue; }
bool is_empty(const RawTransition& t) { return !t.mode && t.mask.empty() && !t.duration && !t.softness; }
bool is_empty(const RawBgmRecord& b) { return b.name.empty() && !b.loop_start; }
bool is_empty(const RawSnowSystem& s) {
    return s.flake.empty() && !s.layer && !s.density && !s.speed_min && !s.speed_max && !s.sway_min &&
           !s.sway_max && !s.wind_flag && !s.wind_angle && !s.interval;
}
bool is_empty(const RawSnowRecord& r) {
    for (const RawSnowSystem& s : r.systems)
        if (!is_empty(s)) return false;
    return true;
}

// The number of records up to the last non-empty one.
template <typename T, size_t N>
size_t used_records(const std::array<T, N>& table) {
    // Counts back from the end, so empty records between used ones stay and the indices do not
    // shift. With records 0 and 2 filled and the rest empty the result is 3; with all empty it is
    // 0.
    size_t n = N;
    while (n > 0 && is_empty(table[n - 1])) --n;
    return n;
}

std::string name_record(const RawNameRecord& r) {
    return "{ name = " + sjis_value(r.name) + ", colour = " + hex_colour(r) + " }";
}

std::string transition_record(const RawTransition& t) {
    std::string s = "{ mode = " + std::to_string(t.mode);
    // The mask key appears in this one mode; records of other modes are written without it.
    if (t.mode == kMaskTransitionMode) s += ", mask = " + sjis_value(t.mask);
    return s + ", duration = " + std::to_string(t.duration) + ", softness = " + std::to_string(t.softness) + " }";
}

std::string snow_system(const RawSnowSystem& s) {
    auto pair = [](uint16_t a, uint16_t b) { return "[" + std::to_string(a) + ", " + std::to_string(b) + "]"; };
    return "{ flake = " + sjis_value(s.flake) + ", layer = " + std::to_string(s.layer) +
           ", density = " + std::to_string(s.density) + ", speed = " + pair(s.speed_min, s.speed_max) +
           ", sway = " + pair(s.sway_min, s.sway_max) + ", wind_flag = " + std::to_string(s.wind_flag) +
           ", wind_angle = " + std::to_string(s.wind_angle) + ", interval = " + std::to_string(s.interval) + " }";
}

// A snow set: its three systems, one per line.
std::string snow_record(const RawSnowRecord& r) {
    // The set is an array because TOML lets arrays span lines, which inline tables may not. An
    // empty system before a used one is still written, to hold its position.
    size_t n = used_records(r.systems);
    if (n == 0) return "[]";
    std::string s = "[\n";
    for (size_t k = 0; k < n; ++k) s += "    " + snow_system(r.systems[k]) + ",\n";
    // The two spaces line the bracket up with the indent that table() puts before each record.
    return s + "  ]";
}

std::string bgm_record(const RawBgmRecord& b) {
    return "{ name = " + sjis_value(b.name) + ", loop_start = " + std::to_string(b.loop_start) + " }";
}

// Works for each record type that has an is_empty() overload; format turns one record into a TOML
// value. An all-empty table still gets its key, with [] as the value.
template <typename T, size_t N, typename F>
void table(Out& o, std::string_view key, const std::array<T, N>& records, F format) {
    size_t n = used_records(records);
    if (n == 0) {
        o.key(key, "[]");
        return;
    }
    o.line(std::string(key) + " = [");
    // The comma has to precede the #, since a TOML comment runs to the end of the line. For a snow
    // set of several lines the index lands beside the closing bracket. TOML accepts the comma
    // after the last record.
    for (size_t i = 0; i < n; ++i) o.line("  " + format(records[i]) + ",  # " + std::to_string(i));
    o.line("]");
}

// Has to run before the sections: a bare key that follows a [header] belongs to that header's
// table.
void write_top(Out& o, const GameDataFile& f) {
    o.line("# Game data (QUELON34.DAT), written by qtool dat dump; qtool dat build makes the file.");
    o.line("# Strings are stored as written: \"\\S\" in a title, short title, product key, font");
    o.line("# or choice sound becomes a space when the engine loads it; \"\\\\\" becomes one");
    o.line("# backslash in the product key only.");
    o.key("tag", tag_value(f.tag));
    o.num("reserved", f.reserved);
    o.key("window_title", sjis_value(f.window_title));
    o.key("short_title", sjis_value(f.short_title));
    o.key("product_key", sjis_value(f.product_key));
    o.key("default_font", sjis_value(f.default_font));
    o.key("initial_background", sjis_value(f.initial_background));
    o.key("save_prefix", sjis_value(f.save_prefix));
    o.key("hover_sound", sjis_value(f.hover_sound));
    o.key("select_sound", sjis_value(f.select_sound));
    o.num("snow_option", f.snow_option);
    o.num("default_snow", f.default_snow);
    // Bytes kept in f.trailing are written as hex whatever they hold, and the key is absent when
    // there are none.
    if (!f.trailing.empty()) {
        std::string_view t(reinterpret_cast<const char*>(f.trailing.data()), f.trailing.size());
        o.key("trailing", "{ bytes = '" + hex_bytes(t) + "' }");
    }
}

// The numbers go out as held, without clamping or range checks, so unusual stored values show up
// in the description.
void write_settings(Out& o, const DefaultSettings& s) {
    o.line();
    o.line("[settings]");
    o.num("reserved0", s.reserved0);
    o.num("reserved1", s.reserved1);
    o.num("skip_unread", s.skip_unread);
    o.num("choice_in_skip", s.choice_in_skip);
    o.num("startup_display", s.startup_display);
    o.num("text_speed", s.text_speed);
    o.num("auto_speed", s.auto_speed);
    o.num("bg_red", s.bg_red);
    o.num("bg_green", s.bg_green);
    o.num("bg_blue", s.bg_blue);
    o.num("bg_opacity", s.bg_opacity);
}

void write_text(Out& o, const TextGeometry& t) {
    o.line();
    o.line("[text]");
    o.num("lines", t.lines);
    o.num("chars_per_line", t.chars_per_line);
    o.num("glyph_size", t.glyph_size);
    o.num("sound_44k", t.sound_44k);
    o.num("has_voices", t.has_voices);
    o.num("voice_ducking", t.voice_ducking);
    o.num("read_flag_bytes", t.read_flag_bytes);
    o.num("title_scenario", t.title_scenario);
}

void write_scenarios(Out& o, const GameDataFile& f) {
    o.line();
    o.line("[scenarios]");
    o.num("initial_transition", f.initial_transition);
    // Unlike the records in table(), zeros at the end are kept here, so the list has as many
    // entries as the field.
    std::string list = "[";
    for (size_t i = 0; i < f.no_title_scenarios.size(); ++i)
        list += (i ? ", " : "") + std::to_string(f.no_title_scenarios[i]);
    o.key("no_title", list + "]");
}

void write_layout(Out& o, const GameDataFile& f) {
    o.line();
    o.line("[layout]");
    o.num("thumbnail_code", f.thumbnail_code);
    for (const LayoutGroup& g : layout_groups()) {
        // Offsets count bytes from 1 and each value takes two, so offset 1 gives index 0, offset 3
        // index 1 and offset 21 index 10.
        size_t first = (g.offset - 1) / 2;
        if (g.parts.empty()) {
            o.num(g.name, f.layout[first]);
            continue;
        }
        std::string v = "{ ";
        // The parts of a group are neighbours in f.layout, so the order of g.parts must be the
        // order of the stored values.
        for (size_t k = 0; k < g.parts.size(); ++k)
            v += (k ? ", " : "") + std::string(g.parts[k]) + " = " + std::to_string(f.layout[first + k]);
        o.key(g.name, v + " }");
    }
}

void write_tables(Out& o, const GameDataFile& f) {
    o.line();
    o.line("[tables]");
    table(o, "names", f.names, name_record);
    table(o, "speakers", f.speakers, name_record);
    table(o, "transitions", f.transitions, transition_record);
    table(o, "snow", f.snow, snow_record);
    table(o, "bgm", f.bgm, bgm_record);
}

}  // namespace

// All the writers append to the same Out, so the order of these calls is the order of the text.
std::string game_data_to_toml(const GameDataFile& f) {
    Out o;
    write_top(o, f);
    write_settings(o, f.settings);
    write_text(o, f.text);
    write_scenarios(o, f);
    write_layout(o, f);
    write_tables(o, f);
    return o.text_;
}

}  // namespace q::tool
