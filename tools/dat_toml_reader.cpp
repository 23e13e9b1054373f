// Reading the game data description. Every problem names the file, the line
// and the key; misspelt keys are errors rather than silently missing values.
// The packaged library is built with exceptions; this file compiles the parser
// from the header without them, so that errors come back as values.
#undef TOML_SHARED_LIB
#undef TOML_HEADER_ONLY
// Turns the text of a description into a GameDataFile, one section after another, or gives back
// the first problem found. game_data_from_toml parses the text and passes the root table and one
// shared Reader to the read_ functions; the Reader checks each value, converts it and stores it in
// the field it was given. A false result travels up through the && and || chains and stops the
// reading, with the message left in Reader::status. Required keys that are absent come from a
// second parsed table, the starter, when filling is on. Both macros must be set before the toml++
// header is included.
#define TOML_HEADER_ONLY 1
// With 0, toml::parse returns a parse_result that is tested with ! instead of a table; both calls
// in game_data_from_toml depend on that.
#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>

#include <initializer_list>
#include <string>

#include "common/sjis.h"
#include "common/toml_text.h"
#include "engine/resources/game_data_file.h"
#include "tools/dat_layout_fields.h"
#include "tools/dat_toml.h"
#include "tools/game_template.h"

namespace q::tool {
namespace {

// Carries the file name and the first error.
class Reader {
public:
    // Name, defaults and starter are kept by reference or pointer, not copied, so they must
    // outlive the Reader. A null starter means that missing required keys are refused.
    Reader(const std::string& name, const DatDefaults& defaults, const toml::table* starter)
        : name_(name), defaults_(defaults), starter_(starter) {}

    // Every failure overwrites this, so it stays the first error only because callers stop at the
    // first false or null result.
    Status status;  // the first error

    // The node a required key takes when the description leaves it out: the
    // starter description's, recorded in the list of defaulted keys. None when
    // missing keys are refused.
    const toml::node* fallback(const std::string& at) {
        if (!starter_) return nullptr;
        // The dotted name doubles as a path into the starter: "settings.text_speed" finds
        // text_speed inside its [settings] table. The key is recorded only when something is
        // found; otherwise the caller reports it as missing.
        const toml::node* n = starter_->at_path(at).node();
        if (n && defaults_.defaulted) defaults_.defaulted->push_back(at);
        return n;
    }

    bool fail(const toml::node* at, const std::string& where, const std::string& problem) {
        std::string place = name_;
        // A line of 0 means the node came from no text, as with the shared empty table that stands
        // for an absent section; the message then names the file alone.
        if (at && at->source().begin.line) place += ":" + std::to_string(at->source().begin.line);
        status = Error{place + ": " + where + ": " + problem};
        return false;
    }

    bool only_keys(const toml::table& t, const std::string& where, std::initializer_list<std::string_view> known) {
        for (const auto& [key, node] : t) {
            bool ok = false;
            for (std::string_view k : known) ok = ok || key.str() == k;
            if (!ok) return fail(&node, where, "unknown key \"" + std::string(key.str()) + "\"");
        }
        return true;
    }

    // An integer in [0, max]. Missing: an error when required, else 0.
    template <typename T>
    bool number(const toml::table& t, std::string_view key, const std::string& where, T& out, bool required = true) {
        const toml::node* n = t.get(key);
        // Cleared before any check, so an absent optional key gives 0 whatever the field held
        // before. Such a key does not reach fallback and is not listed as defaulted.
        out = 0;
        std::string at = where.empty() ? std::string(key) : where + "." + std::string(key);
        if (!n && !required) return true;
        if (!n && !(n = fallback(at))) return fail(&t, at, "missing");
        return integer(n, at, out);
    }

    template <typename T>
    bool integer(const toml::node* n, const std::string& at, T& out) {
        // All bits set gives the largest value of T: 255 for uint8_t, 65535 for uint16_t. T must
        // be an unsigned type of at most 32 bits, since a signed or 64-bit one would make max -1
        // and refuse every number.
        constexpr int64_t max = int64_t(T(~T(0)));
        const toml::value<int64_t>* v = n->as_integer();
        if (!v || v->get() < 0 || v->get() > max)
            return fail(n, at, "must be an integer from 0 to " + std::to_string(max));
        out = T(v->get());
        return true;
    }

    // A string converted to Shift-JIS, or { bytes = 'HEX' }.
    bool text(const toml::table& t, std::string_view key, const std::string& where, std::string& out,
              bool required = true) {
        const toml::node* n = t.get(key);
        out.clear();
        std::string at = where.empty() ? std::string(key) : where + "." + std::string(key);
        if (!n && !required) return true;
        if (!n && !(n = fallback(at))) return fail(&t, at, "missing");
        return text_node(n, at, out);
    }

    bool text_node(const toml::node* n, const std::string& at, std::string& out) {
        if (const toml::table* b = n->as_table()) return bytes_node(*b, at, out);
        const toml::value<std::string>* s = n->as_string();
        if (!s) return fail(n, at, "must be a string or { bytes = 'HEX' }");
        if (!utf8_to_cp932(s->get(), out)) return fail(n, at, "has a character that Shift-JIS cannot hold");
        // Plain strings may not hold a zero byte, while the bytes form goes through bytes_node and
        // accepts any value from 00 to FF.
        if (out.find('\0') != std::string::npos) return fail(n, at, "must not contain a NUL character");
        return true;
    }

    bool bytes_node(const toml::table& b, const std::string& at, std::string& out) {
        if (!only_keys(b, at, {"bytes"})) return false;
        const toml::node* n = b.get("bytes");
        const toml::value<std::string>* s = n ? n->as_string() : nullptr;
        // An odd length is refused first, so the loop can read two digits at a time without
        // passing the end. When the key is absent there is no node to point at and the table's
        // line is used.
        if (!s || s->get().size() % 2) return fail(n ? n : &b, at, "bytes must be a string of hex digit pairs");
        out.clear();
        for (size_t i = 0; i < s->get().size(); i += 2) {
            int hi = hex_digit(s->get()[i]), lo = hex_digit(s->get()[i + 1]);
            if (hi < 0 || lo < 0) return fail(n, at, "bytes must be a string of hex digit pairs");
            // The pair "8A" gives 8 * 16 + 10 = 138, stored as one raw byte without conversion.
            out += char(hi * 16 + lo);
        }
        return true;
    }

    // A table by key; missing tables are empty.
    bool section(const toml::table& root, std::string_view key, const toml::table*& out) {
        static const toml::table kEmpty;
        const toml::node* n = root.get(key);
        // Pointing at the empty table lets callers dereference out after any true result. The
        // required keys of an absent section then go missing one by one, and each is filled or
        // refused by itself.
        out = &kEmpty;
        if (!n) return true;
        if (!(out = n->as_table())) return fail(n, std::string(key), "must be a table");
        return true;
    }

    // A list of at most `max` items.
    bool list(const toml::table& t, std::string_view key, const std::string& at, size_t max,
              const toml::array*& out) {
        static const toml::array kEmpty;
        const toml::node* n = t.get(key);
        out = &kEmpty;
        if (!n) return true;
        if (!(out = n->as_array())) return fail(n, at, "must be a list");
        // Callers pass the size of the destination array as max, so a list that passes here can be
        // indexed straight into it.
        if (out->size() > max) return fail(n, at, "has " + std::to_string(out->size()) + " records; at most " +
                                                       std::to_string(max) + " fit");
        return true;
    }

    const toml::table* record(const toml::node& item, const std::string& at) {
        const toml::table* t = item.as_table();
        // The error is recorded but the answer is null, so callers must test the pointer before
        // they look up a field.
        if (!t) fail(&item, at, "must be an inline table { ... }");
        return t;
    }

private:
    static int hex_digit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    const std::string& name_;
    const DatDefaults& defaults_;
    const toml::table* starter_;
};

bool read_tag(Reader& r, const toml::table& root, GameDataFile& f) {
    std::string tag = "DAT";
    // Reader::text would send an absent tag to the starter, so the lookup is guarded and "DAT"
    // stands without being listed as defaulted.
    if (root.get("tag") && !r.text(root, "tag", "", tag)) return false;
    if (tag.size() != kGameDataTagBytes) return r.fail(root.get("tag"), "tag", "must be exactly 3 bytes");
    for (size_t i = 0; i < kGameDataTagBytes; ++i) f.tag[i] = uint8_t(tag[i]);
    return true;
}

bool read_top(Reader& r, const toml::table& root, GameDataFile& f) {
    // Unknown keys are looked for before any value is read, so a misspelt required key is named as
    // unknown instead of being filled or reported missing.
    if (!r.only_keys(root, "top level",
                     {"tag", "reserved", "window_title", "short_title", "product_key", "default_font",
                      "initial_background", "save_prefix", "hover_sound", "select_sound", "snow_option",
                      "default_snow", "trailing", "settings", "text", "scenarios", "layout", "tables"}))
        return false;
    std::string trailing;
    if (!read_tag(r, root, f) || !r.number(root, "reserved", "", f.reserved, false) ||
        !r.text(root, "window_title", "", f.window_title) || !r.text(root, "short_title", "", f.short_title) ||
        !r.text(root, "product_key", "", f.product_key) || !r.text(root, "default_font", "", f.default_font) ||
        !r.text(root, "initial_background", "", f.initial_background) ||
        !r.text(root, "save_prefix", "", f.save_prefix) || !r.text(root, "hover_sound", "", f.hover_sound) ||
        !r.text(root, "select_sound", "", f.select_sound) || !r.number(root, "snow_option", "", f.snow_option) ||
        !r.number(root, "default_snow", "", f.default_snow) || !r.text(root, "trailing", "", trailing, false))
        return false;
    f.trailing.assign(trailing.begin(), trailing.end());
    return true;
}

bool read_settings(Reader& r, const toml::table& root, DefaultSettings& s) {
    const toml::table* t = nullptr;
    const std::string w = "settings";
    // section has to come first, since it sets t and the rest of the chain dereferences it. The
    // two reserved numbers are optional and become 0; the other nine are required.
    return r.section(root, "settings", t) &&
           r.only_keys(*t, w, {"reserved0", "reserved1", "skip_unread", "choice_in_skip", "startup_display",
                               "text_speed", "auto_speed", "bg_red", "bg_green", "bg_blue", "bg_opacity"}) &&
           r.number(*t, "reserved0", w, s.reserved0, false) && r.number(*t, "reserved1", w, s.reserved1, false) &&
           r.number(*t, "skip_unread", w, s.skip_unread) && r.number(*t, "choice_in_skip", w, s.choice_in_skip) &&
           r.number(*t, "startup_display", w, s.startup_display) && r.number(*t, "text_speed", w, s.text_speed) &&
           r.number(*t, "auto_speed", w, s.auto_speed) && r.number(*t, "bg_red", w, s.bg_red) &&
           r.number(*t, "bg_green", w, s.bg_green) && r.number(*t, "bg_blue", w, s.bg_blue) &&
           r.number(*t, "bg_opacity", w, s.bg_opacity);
}

bool read_text(Reader& r, const toml::table& root, TextGeometry& g) {
    const toml::table* t = nullptr;
    const std::string w = "text";
    return r.section(root, "text", t) &&
           r.only_keys(*t, w, {"lines", "chars_per_line", "glyph_size", "sound_44k", "has_voices", "voice_ducking",
                               "read_flag_bytes", "title_scenario"}) &&
           r.number(*t, "lines", w, g.lines) && r.number(*t, "chars_per_line", w, g.chars_per_line) &&
           r.number(*t, "glyph_size", w, g.glyph_size) && r.number(*t, "sound_44k", w, g.sound_44k) &&
           r.number(*t, "has_voices", w, g.has_voices) && r.number(*t, "voice_ducking", w, g.voice_ducking) &&
           r.number(*t, "read_flag_bytes", w, g.read_flag_bytes) &&
           r.number(*t, "title_scenario", w, g.title_scenario);
}

bool read_scenarios(Reader& r, const toml::table& root, GameDataFile& f) {
    const toml::table* t = nullptr;
    const toml::array* list = nullptr;
    const std::string w = "scenarios";
    if (!r.section(root, "scenarios", t) || !r.only_keys(*t, w, {"initial_transition", "no_title"}) ||
        !r.number(*t, "initial_transition", w, f.initial_transition) ||
        !r.list(*t, "no_title", w + ".no_title", f.no_title_scenarios.size(), list))
        return false;
    // List items have no key, so integer is called directly with an indexed name such as
    // "scenarios.no_title[2]". Slots past the end of the list keep the value GameDataFile starts
    // with.
    for (size_t i = 0; i < list->size(); ++i)
        if (!r.integer(list->get(i), w + ".no_title[" + std::to_string(i) + "]", f.no_title_scenarios[i]))
            return false;
    return true;
}

bool read_layout_group(Reader& r, const toml::table& t, const LayoutGroup& g, GameDataFile& f) {
    const std::string w = "layout";
    // Turns an offset, counted in steps of two from 1, into an index: 1, 3 and 7 become 0, 1 and
    // 3.
    size_t first = (g.offset - 1) / 2;
    if (g.parts.empty()) return r.number(t, g.name, w, f.layout[first]);
    const std::string at = w + "." + std::string(g.name);
    const toml::node* n = t.get(g.name);
    // An absent group is filled whole and listed once, as "layout.NAME". A group that is present
    // but lacks a part is filled by number below, and only that part is listed.
    if (!n && !(n = r.fallback(at))) return r.fail(&t, at, "missing");
    const toml::table* parts = n->as_table();
    if (!parts) return r.fail(n, at, "must be a table of its parts");
    for (const auto& [key, node] : *parts) {
        bool known = false;
        for (std::string_view p : g.parts) known = known || key.str() == p;
        if (!known) return r.fail(&node, at, "unknown part \"" + std::string(key.str()) + "\"");
    }
    // The order of g.parts decides where a number goes, not the order in the description: with
    // first at 3, the second part lands in layout[4].
    for (size_t k = 0; k < g.parts.size(); ++k)
        if (!r.number(*parts, g.parts[k], at, f.layout[first + k])) return false;
    return true;
}

bool read_layout(Reader& r, const toml::table& root, GameDataFile& f) {
    const toml::table* t = nullptr;
    if (!r.section(root, "layout", t) || !r.number(*t, "thumbnail_code", "layout", f.thumbnail_code)) return false;
    // Needed because number and read_layout_group only look up names they know, so a misspelt
    // group would not be named as such.
    for (const auto& [key, node] : *t) {
        bool known = key.str() == "thumbnail_code";
        for (const LayoutGroup& g : layout_groups()) known = known || key.str() == g.name;
        if (!known) return r.fail(&node, "layout", "unknown key \"" + std::string(key.str()) + "\"");
    }
    for (const LayoutGroup& g : layout_groups())
        if (!read_layout_group(r, *t, g, f)) return false;
    return true;
}

template <size_t N>
bool read_name_table(Reader& r, const toml::table& t, std::string_view key, std::array<RawNameRecord, N>& out) {
    const std::string w = "tables." + std::string(key);
    const toml::array* list = nullptr;
    if (!r.list(t, key, w, N, list)) return false;
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string at = w + "[" + std::to_string(i) + "]";
        const toml::table* rec = r.record(*list->get(i), at);
        uint32_t colour = 0;
        if (!rec || !r.only_keys(*rec, at, {"name", "colour"}) || !r.text(*rec, "name", at, out[i].name, false) ||
            !r.number(*rec, "colour", at, colour, false))
            return false;
        // number has already allowed any 32-bit value, so the top byte is ruled out here. An
        // absent colour is 0 and passes.
        if (colour > 0xFFFFFF) return r.fail(rec->get("colour"), at + ".colour", "must be 0xRRGGBB");
        // 0x3366CC splits into red 0x33, green 0x66 and blue 0xCC; the casts keep the low eight
        // bits of each shift.
        out[i].red = uint8_t(colour >> 16);
        out[i].green = uint8_t(colour >> 8);
        out[i].blue = uint8_t(colour);
    }
    return true;
}

bool read_transitions(Reader& r, const toml::table& t, GameDataFile& f) {
    const std::string w = "tables.transitions";
    const toml::array* list = nullptr;
    if (!r.list(t, "transitions", w, f.transitions.size(), list)) return false;
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string at = w + "[" + std::to_string(i) + "]";
        const toml::table* rec = r.record(*list->get(i), at);
        RawTransition& tr = f.transitions[i];
        if (!rec || !r.only_keys(*rec, at, {"mode", "mask", "duration", "softness"}) ||
            !r.number(*rec, "mode", at, tr.mode, false) || !r.text(*rec, "mask", at, tr.mask, false) ||
            !r.number(*rec, "duration", at, tr.duration, false) || !r.number(*rec, "softness", at, tr.softness, false))
            return false;
        // Checked after the fields are read because it needs the mode. An absent mode counts as 0,
        // and the test is for the key itself, so even an empty mask is refused there.
        if (tr.mode != kMaskTransitionMode && rec->get("mask"))
            return r.fail(rec->get("mask"), at + ".mask", "only mode 4 (mask wipe) stores a mask name");
    }
    return true;
}

bool read_pair(Reader& r, const toml::table& t, std::string_view key, const std::string& at, uint16_t& a,
               uint16_t& b) {
    a = b = 0;
    const toml::node* n = t.get(key);
    if (!n) return true;
    const toml::array* p = n->as_array();
    const std::string k = at + "." + std::string(key);
    if (!p || p->size() != 2) return r.fail(n, k, "must be [min, max]");
    return r.integer(p->get(0), k, a) && r.integer(p->get(1), k, b);
}

bool read_snow_system(Reader& r, const toml::node& item, const std::string& at, RawSnowSystem& s) {
    const toml::table* t = r.record(item, at);
    // The null test of t guards every later step. All fields are optional, so { } reads as a
    // system of zeros with an empty flake name.
    return t &&
           r.only_keys(*t, at, {"flake", "layer", "density", "speed", "sway", "wind_flag", "wind_angle", "interval"}) &&
           r.text(*t, "flake", at, s.flake, false) && r.number(*t, "layer", at, s.layer, false) &&
           r.number(*t, "density", at, s.density, false) && read_pair(r, *t, "speed", at, s.speed_min, s.speed_max) &&
           read_pair(r, *t, "sway", at, s.sway_min, s.sway_max) && r.number(*t, "wind_flag", at, s.wind_flag, false) &&
           r.number(*t, "wind_angle", at, s.wind_angle, false) && r.number(*t, "interval", at, s.interval, false);
}

bool read_snow(Reader& r, const toml::table& t, GameDataFile& f) {
    const std::string w = "tables.snow";
    const toml::array* list = nullptr;
    if (!r.list(t, "snow", w, f.snow.size(), list)) return false;
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string at = w + "[" + std::to_string(i) + "]";
        const toml::node* item = list->get(i);
        const toml::array* systems = item->as_array();
        if (!systems || systems->size() > 3) return r.fail(item, at, "must be a list of at most 3 snow systems");
        for (size_t k = 0; k < systems->size(); ++k)
            if (!read_snow_system(r, *systems->get(k), at + "[" + std::to_string(k) + "]", f.snow[i].systems[k]))
                return false;
    }
    return true;
}

bool read_bgm(Reader& r, const toml::table& t, GameDataFile& f) {
    const std::string w = "tables.bgm";
    const toml::array* list = nullptr;
    if (!r.list(t, "bgm", w, f.bgm.size(), list)) return false;
    // The position in the list is the slot in f.bgm, so taking a record out of the middle shifts
    // the later ones; an empty { } keeps its place.
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string at = w + "[" + std::to_string(i) + "]";
        const toml::table* rec = r.record(*list->get(i), at);
        if (!rec || !r.only_keys(*rec, at, {"name", "loop_start"}) || !r.text(*rec, "name", at, f.bgm[i].name, false) ||
            !r.number(*rec, "loop_start", at, f.bgm[i].loop_start, false))
            return false;
    }
    return true;
}

bool read_tables(Reader& r, const toml::table& root, GameDataFile& f) {
    const toml::table* t = nullptr;
    // Lists do not consult the starter, so an absent table stays as GameDataFile starts out and is
    // not listed, even when filling is on.
    return r.section(root, "tables", t) &&
           r.only_keys(*t, "tables", {"names", "speakers", "transitions", "snow", "bgm"}) &&
           read_name_table(r, *t, "names", f.names) && read_name_table(r, *t, "speakers", f.speakers) &&
           read_transitions(r, *t, f) && read_snow(r, *t, f) && read_bgm(r, *t, f);
}

}  // namespace

Result<GameDataFile> game_data_from_toml(std::string_view text, const std::string& name, const DatDefaults& defaults) {
    GameDataFile out;
    if (Status checked = check_toml_text(text, name); !checked) return checked.error();
    toml::parse_result parsed = toml::parse(text, std::string_view(name));
    if (!parsed) {
        const toml::parse_error& e = parsed.error();
        return Error{name + ":" + std::to_string(e.source().begin.line) + ": " + std::string(e.description())};
    }
    const toml::table& root = parsed.table();
    // Declared outside the if because the Reader keeps its address and hands out nodes from it
    // until the last section is read.
    toml::table starter;
    if (defaults.fill) {
        const std::string starter_text = template_game_toml("New Game");
        toml::parse_result parsed_starter = toml::parse(std::string_view(starter_text), std::string_view("starter"));
        // If the starter did not parse, the table stays empty and fallback finds nothing, so
        // missing required keys are errors as in strict mode.
        if (parsed_starter) starter = std::move(parsed_starter.table());
    }
    Reader r(name, defaults, defaults.fill ? &starter : nullptr);
    if (read_top(r, root, out) && read_settings(r, root, out.settings) && read_text(r, root, out.text) &&
        read_scenarios(r, root, out) && read_layout(r, root, out) && read_tables(r, root, out))
        return out;
    // Reached only after a reader returned false, so status holds an error by now.
    return r.status.error();
}

}  // namespace q::tool
