// qtool glyph: rasterises text with the message font the way the engine does
// and shows the coverage levels, for checking fonts and sizes.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/log.h"
#include "common/png_io.h"
#include "common/sjis.h"
#include "engine/text/glyph_font_list.h"
#include "engine/text/glyph_work.h"
#include "platform/fonts/freetype_font_service.h"
#include "tools/commands.h"
#include "tools/options.h"

namespace q::tool {
namespace {

// Indexed by coverage level, from the blank for level 0 to '#' for level 4. The order has to agree
// with the legend in the command's help text.
constexpr char kLevelChars[] = " .:*#";

struct GlyphOptions {
    std::string face = "ＭＳ ゴシック";  // UTF-8
    int size = 20;
    std::string png;
    int scale = 8;
    bool list = false;
    std::string text;  // UTF-8
};

constexpr OptionDef kOptions[] = {
    {"--face", 1, "NAME", "face name as the font setting holds it (default ＭＳ ゴシック)"},
    {"--size", 1, "S", "glyph size of the game data, 1-255 (default 20)", 1, 255},
    {"--png", 1, "FILE", "also write the glyphs side by side as a PNG"},
    {"--scale", 1, "N", "PNG pixels per glyph pixel, 1-64 (default 8)", 1, 64},
    {"--list", 0, "", "print the faces the option dialog offers, and exit"},
};
constexpr CommandDef kCommand{
    "qtool glyph TEXT...",
    "Rasterises TEXT (UTF-8, converted to Shift-JIS) one character at a time with the\n"
    "message font, as the engine does, and prints each glyph's coverage levels\n"
    "(' ' 0, '.' 63, ':' 127, '*' 191, '#' 255; rows from the top).\n"
    "`qtool glyph --list` prints the faces the option dialog offers.\n",
    kOptions, 0, -1};

// What the parsed arguments ask for; false when there is nothing to do.
bool glyph_options(const ParsedOptions& p, GlyphOptions& o) {
    o.face = p.value_or("--face", o.face);
    o.png = p.value_or("--png", "");
    // The test for presence keeps the struct's initial value when the option is absent, so a plain
    // call draws at size 20.
    if (p.has("--size")) o.size = int(p.number("--size"));
    if (p.has("--scale")) o.scale = int(p.number("--scale"));
    o.list = p.has("--list");
    // Joins the operands with one blank between them and none in front, so the operands "AB" and
    // "CD" become "AB CD".
    for (const std::string& word : p.operands) o.text += (o.text.empty() ? "" : " ") + word;
    // A request for the list needs no text. In the other case an empty text makes run_glyph end
    // with the usage message.
    return o.list || !o.text.empty();
}

int list_faces(FontService& fonts) {
    std::vector<std::string> faces;
    option_font_list(fonts, faces);
    // The names arrive in Shift-JIS and are printed in UTF-8, the encoding --face is read in.
    for (const std::string& f : faces) std::printf("%s\n", cp932_to_utf8(f).c_str());
    if (faces.empty()) log_line_for("glyph", "no fixed-pitch Japanese face is installed");
    return 0;
}

// One rasterised character, kept for the PNG.
struct Shown {
    LevelMap map;
    int width = 0;
};

void print_glyph(std::string_view sjis, const LevelMap& map) {
    std::printf("%s  (", cp932_to_utf8(sjis).c_str());
    // The cast to uint8_t stops sign extension: where char is signed, byte 82 would otherwise
    // print as FFFFFF82.
    for (size_t i = 0; i < sjis.size(); ++i) std::printf(i ? " %02X" : "%02X", unsigned(uint8_t(sjis[i])));
    std::printf(") %s, %d x %d\n", sjis.size() == 2 ? "full-width" : "half-width", map.width, map.height);
    // Counts down because row 0 of the map is the bottom one and a terminal prints from the top.
    for (int y = map.height - 1; y >= 0; --y) {
        std::putchar('|');
        // The remainder keeps the index on the five level characters, short of the string's
        // terminating zero.
        for (int x = 0; x < map.width; ++x) std::putchar(kLevelChars[map.at(x, y) % 5]);
        std::printf("|\n");
    }
}

// Dark ink on white, one grey column between glyphs.
Status write_strip(const std::string& path, const std::vector<Shown>& glyphs, int scale) {
    // Starts at 1 for the column left of the first glyph; each glyph then adds its width and one
    // column. Glyphs 20 and 10 wide give 1 + 21 + 11 = 33 columns, which is 264 pixels at scale 8.
    int width = 1, height = 0;
    for (const Shown& g : glyphs) {
        width += g.width + 1;
        height = std::max(height, g.map.height);
    }
    const int pw = width * scale, ph = height * scale;
    std::vector<uint8_t> rgba(size_t(pw) * size_t(ph) * 4, 160);
    auto put = [&](int x, int y, uint8_t v) {
        for (int dy = 0; dy < scale; ++dy)
            for (int dx = 0; dx < scale; ++dx) {
                // Four bytes per pixel, rows from the top. With pw 264 and scale 8, the first
                // pixel of glyph column 1 in row 0 is at (0 * 264 + 8) * 4 = 32.
                uint8_t* p = &rgba[(size_t(y * scale + dy) * size_t(pw) + size_t(x * scale + dx)) * 4];
                p[0] = p[1] = p[2] = v;
                p[3] = 255;
            }
    };
    int left = 1;
    for (const Shown& g : glyphs) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < g.width; ++x) {
                const int row = g.map.height - 1 - y;  // map rows are bottom-up
                // Glyphs are aligned at the top. In a strip 12 high, a map of 10 rows gives row 9
                // for y 0 and row -1 for y 10, so what lies below it is filled with white instead
                // of being read from the map.
                put(left + x, y, row >= 0 ? uint8_t(255 - level_coverage(g.map.at(x, row))) : 255);
            }
        left += g.width + 1;
    }
    return write_png_rgba(path, pw, ph, rgba.data());
}

int rasterise_text(FontService& fonts, const GlyphOptions& o) {
    std::string face, text;
    if (!utf8_to_cp932(o.face, face)) {
        log_line_for("glyph", "the face name '" + o.face + "' has no Shift-JIS spelling");
        return 1;
    }
    if (!utf8_to_cp932(o.text, text)) {
        log_line_for("glyph", "the text has characters with no Shift-JIS form");
        return 1;
    }
    GlyphWork work;
    set_up_glyph_work(work, o.size);
    // The font has to exist before the metrics are read and before the loop rasterises with this
    // work, so a failure ends here.
    if (Status made = create_message_font(work, fonts, face); !made) {
        log_line_for("glyph", made.message());
        return 1;
    }
    const FontMetrics& m = work.font->metrics();
    std::printf("face \"%s\" -> %.*s: cell %d (ascent %d, descent %d), em %d; size %d drawn at %d by the %d-pixel procedure\n",
                o.face.c_str(), int(work.font->family().size()), work.font->family().data(), m.height, m.ascent,
                m.descent, m.em, o.size, work.rendered, procedure_size(work.procedure));
    std::vector<Shown> shown;
    for (size_t i = 0; i < text.size();) {
        const uint8_t b = uint8_t(text[i]);
        // A lead byte counts as full-width only with a valid trail byte after it; the length test
        // keeps the look-ahead inside the text. The bytes 41 82 A0 give one half-width character
        // and then one full-width character.
        const bool full = sjis_is_lead(b) && i + 1 < text.size() && sjis_is_trail(uint8_t(text[i + 1]));
        if (full) rasterise_full_width(work, b, uint8_t(text[i + 1]));
        else rasterise_half_width(work, b);
        print_glyph(std::string_view(text).substr(i, full ? 2 : 1), work.map);
        // Keeps a copy, since the next character is drawn into the same work.map. A half-width
        // glyph takes half the size, rounded down, but no more than its map holds: size 21 gives
        // at most 10 columns.
        shown.push_back({work.map, full ? work.rendered : std::min(o.size / 2, work.map.width)});
        i += full ? 2 : 1;
    }
    if (o.png.empty()) return 0;
    if (Status written = write_strip(o.png, shown, o.scale); !written) {
        log_line_for("glyph", written.message());
        return 1;
    }
    return 0;
}

int run_glyph(const ParsedOptions& p) {
    GlyphOptions o;
    if (!glyph_options(p, o)) return usage_failure("glyph", kCommand, "no text given");
    // One service serves both branches below and lives until the chosen one has returned.
    std::unique_ptr<FontService> fonts = make_freetype_font_service(
        [](std::string_view w) { log_line_for("glyph", std::string(w)); });
    return o.list ? list_faces(*fonts) : rasterise_text(*fonts, o);
}

}  // namespace

int cmd_glyph(int argc, char** argv) { return run_command("glyph", kCommand, argc, argv, run_glyph); }

}  // namespace q::tool
