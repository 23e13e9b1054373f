// qtool glyph: rasterises text with the message font the way the engine does
// and shows the coverage levels, for checking fonts and sizes.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/log.h"
#include "common/png_io.h"
#include "common/sjis.h"
#include "engine/text/glyph_font_list.h"
#include "engine/text/glyph_work.h"
#include "platform/fonts/freetype_font_service.h"
#include "tools/commands.h"

namespace q::tool {
namespace {

// One character for each coverage level from 0 to 4, from blank to darkest. The legend in
// glyph_usage() lists the same characters and has to follow any change.
constexpr char kLevelChars[] = " .:*#";

// Filled by parse(). The face and the text stay UTF-8 until rasterise_text() converts them, and an
// empty png means that no image is written.
struct GlyphOptions {
    std::string face = "ＭＳ ゴシック";  // UTF-8
    int size = 20;
    std::string png;
    int scale = 8;
    bool list = false;
    std::string text;  // UTF-8
};

void glyph_usage(FILE* out) {
    std::fprintf(out,
                 "usage: qtool glyph [OPTIONS] TEXT...\n"
                 "       qtool glyph --list\n\n"
                 "Rasterises TEXT (UTF-8, converted to Shift-JIS) one character at a time with the\n"
                 "message font, as the engine does, and prints each glyph's coverage levels\n"
                 "(' ' 0, '.' 63, ':' 127, '*' 191, '#' 255; rows from the top).\n\n"
                 "Options:\n"
                 "  --face NAME   face name as the font setting holds it (default ＭＳ ゴシック)\n"
                 "  --size S      glyph size of the game data, 1-255 (default 20)\n"
                 "  --png FILE    also write the glyphs side by side as a PNG\n"
                 "  --scale N     PNG pixels per glyph pixel, 1-64 (default 8)\n"
                 "  --list        print the faces the option dialog offers, and exit\n"
                 "  --help        show this help\n");
}

bool parse_int(const char* s, int lo, int hi, int& out) {
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    // An empty string and anything after the digits, as in "20px", are refused. strtol() returns
    // its largest or smallest value on overflow, which the range test then rejects. The output
    // keeps its old value on failure.
    if (!*s || *end || v < lo || v > hi) return false;
    out = int(v);
    return true;
}

// 0 on success, else the exit status.
int parse(int argc, char** argv, GlyphOptions& o) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        // A value option at the end of the line skips its own branch and reaches the one for
        // unknown options, whose message names both cases.
        const bool has_value = i + 1 < argc;
        if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) {
            glyph_usage(stdout);
            // Negative, to tell "help shown, stop" from the 0 that means "go on"; cmd_glyph()
            // turns it into exit status 0.
            return -1;
        } else if (!std::strcmp(a, "--list")) {
            o.list = true;
        } else if (!std::strcmp(a, "--face") && has_value) {
            o.face = argv[++i];
        } else if (!std::strcmp(a, "--png") && has_value) {
            o.png = argv[++i];
        } else if (!std::strcmp(a, "--size") && has_value) {
            if (!parse_int(argv[++i], 1, 255, o.size)) {
                log_line_for("glyph", std::string("--size wants a number from 1 to 255, not '") + argv[i] + "'");
                return 2;
            }
        } else if (!std::strcmp(a, "--scale") && has_value) {
            if (!parse_int(argv[++i], 1, 64, o.scale)) {
                log_line_for("glyph", std::string("--scale wants a number from 1 to 64, not '") + argv[i] + "'");
                return 2;
            }
        } else if (a[0] == '-' && a[1] == '-') {
            log_line_for("glyph", std::string("unknown option or missing value: ") + a);
            glyph_usage(stderr);
            return 2;
        } else {
            // Words given as separate arguments are joined by one space each, and that space is
            // rasterised like any other character. An argument with a single dash, except -h,
            // counts as text.
            if (!o.text.empty()) o.text += ' ';
            o.text += a;
        }
    }
    if (!o.list && o.text.empty()) {
        log_line_for("glyph", "no text given");
        glyph_usage(stderr);
        return 2;
    }
    return 0;
}

int list_faces(FontService& fonts) {
    std::vector<std::string> faces;
    option_font_list(fonts, faces);
    // The names in the list are Shift-JIS and are converted for the terminal. An empty list is
    // reported but still ends with status 0.
    for (const std::string& f : faces) std::printf("%s\n", cp932_to_utf8(f).c_str());
    if (faces.empty()) log_line_for("glyph", "no fixed-pitch Japanese face is installed");
    return 0;
}

// One rasterised character, kept for the PNG.
struct Shown {
    // A copy, because the work area's map is used again for the next character.
    LevelMap map;
    int width = 0;
};

void print_glyph(std::string_view sjis, const LevelMap& map) {
    std::printf("%s  (", cp932_to_utf8(sjis).c_str());
    // The cast to uint8_t keeps bytes from 0x80 up from being sign-extended: the two bytes of あ
    // print as 82 A0.
    for (size_t i = 0; i < sjis.size(); ++i) std::printf(i ? " %02X" : "%02X", unsigned(uint8_t(sjis[i])));
    std::printf(") %s, %d x %d\n", sjis.size() == 2 ? "full-width" : "half-width", map.width, map.height);
    // Map rows are stored from the bottom up, so the count runs down to print the top row first.
    for (int y = map.height - 1; y >= 0; --y) {
        std::putchar('|');
        for (int x = 0; x < map.width; ++x) std::putchar(kLevelChars[map.at(x, y) % 5]);
        std::printf("|\n");
    }
}

// Dark ink on white, one grey column between glyphs.
bool write_strip(const std::string& path, const std::vector<Shown>& glyphs, int scale, std::string& error) {
    // Starts at 1 for the separator at the left edge, and each glyph adds its own on the right.
    // Widths 20 and 10 give 1 + 21 + 11 = 33 columns, or 264 pixels at scale 8.
    int width = 1, height = 0;
    for (const Shown& g : glyphs) {
        width += g.width + 1;
        height = std::max(height, g.map.height);
    }
    const int pw = width * scale, ph = height * scale;
    // Columns that put() does not touch keep this value, which makes the grey separators.
    std::vector<uint8_t> rgba(size_t(pw) * size_t(ph) * 4, 160);
    // Paints one glyph pixel as a square of scale x scale image pixels.
    auto put = [&](int x, int y, uint8_t v) {
        for (int dy = 0; dy < scale; ++dy)
            for (int dx = 0; dx < scale; ++dx) {
                uint8_t* p = &rgba[(size_t(y * scale + dy) * size_t(pw) + size_t(x * scale + dx)) * 4];
                p[0] = p[1] = p[2] = v;
                p[3] = 255;
            }
    };
    int left = 1;
    for (const Shown& g : glyphs) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < g.width; ++x) {
                // Turns the row around: in a map 20 high, y 0 reads row 19. Below a glyph shorter
                // than the strip the row becomes negative, and the pixel is painted white instead
                // of being read from the map.
                const int row = g.map.height - 1 - y;  // map rows are bottom-up
                put(left + x, y, row >= 0 ? uint8_t(255 - level_coverage(g.map.at(x, row))) : 255);
            }
        left += g.width + 1;
    }
    Status written = write_png_rgba(path, pw, ph, rgba.data());
    if (!written) error = written.message();
    return written.ok();
}

// Both strings must convert to Shift-JIS before any font is created. The result is the exit
// status, 1 for each failure.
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
    // work.font is read below only once this has succeeded.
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
        // A lead byte counts as full-width only with a valid trail byte behind it; the bounds test
        // comes first, so the last byte is not read past. The bytes 41 82 A0 are taken as one
        // single-byte and one two-byte character.
        const bool full = sjis_is_lead(b) && i + 1 < text.size() && sjis_is_trail(uint8_t(text[i + 1]));
        if (full) rasterise_full_width(work, b, uint8_t(text[i + 1]));
        else rasterise_half_width(work, b);
        print_glyph(std::string_view(text).substr(i, full ? 2 : 1), work.map);
        // A half-width glyph shows half the size, 10 columns at size 20, but no more than its map
        // holds, since write_strip() reads that many columns from the map.
        shown.push_back({work.map, full ? work.rendered : std::min(o.size / 2, work.map.width)});
        i += full ? 2 : 1;
    }
    std::string error;
    // The image comes after the printed levels, so a write error gives status 1 with the text
    // output already complete.
    if (!o.png.empty() && !write_strip(o.png, shown, o.scale, error)) {
        log_line_for("glyph", error);
        return 1;
    }
    return 0;
}

}  // namespace

int cmd_glyph(int argc, char** argv) {
    GlyphOptions o;
    if (int status = parse(argc, argv, o)) return status < 0 ? 0 : status;
    std::unique_ptr<FontService> fonts = make_freetype_font_service(
        [](std::string_view w) { log_line_for("glyph", std::string(w)); });
    return o.list ? list_faces(*fonts) : rasterise_text(*fonts, o);
}

}  // namespace q::tool
