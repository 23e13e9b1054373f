// qtool mask: transition masks from a grey picture or from a generated pattern.
#include <cstdio>
#include <string>

#include "common/game_path.h"
#include "common/log.h"
#include "common/png_io.h"
#include "engine/resources/mcg.h"
#include "tools/commands.h"
#include "tools/mask_patterns.h"
#include "tools/mcg_encode.h"
#include "tools/options.h"

namespace q::tool {
namespace {

constexpr OptionDef kFromPngOptions[] = {
    {"-o", 1, "OUT.msk", "the mask file to write (required)"},
    {"--type", 1, "4|5", "MCG type 4 (raw) or 5 (run-length); default: the smaller", 4, 5},
    {"--invert", 0, "", "reverse the order of change"},
    {"--preview", 1, "OUT.png", "also write the mask as PNG"},
};
constexpr CommandDef kFromPngCommand{
    "qtool mask from-png IN.png -o OUT.msk",
    "Makes a mask from the grey level of each pixel of a 640x480 picture.\n",
    kFromPngOptions, 1, 1};

constexpr OptionDef kMakeOptions[] = {
    {"-o", 1, "OUT.msk", "the mask file to write (required)"},
    {"--count", 1, "N", "stripes of blinds and vblinds (default 8), block size of random; 1-480", 1, 480},
    {"--seed", 1, "S", "the seed of random", 0, 0x7FFFFFFF},
    {"--invert", 0, "", "reverse the order of change"},
    {"--type", 1, "4|5", "MCG type 4 (raw) or 5 (run-length); default: the smaller", 4, 5},
    {"--preview", 1, "OUT.png", "also write the mask as PNG"},
};
constexpr CommandDef kMakeCommand{
    "qtool mask make PATTERN -o OUT.msk",
    "Generates a mask of a pattern:\n"
    "  left-right, right-left, top-bottom, bottom-top  straight wipes\n"
    "  blinds, vblinds   N horizontal or vertical stripes (--count, default 8)\n"
    "  iris, iris-in     a circle opening from the centre, or closing on it\n"
    "  diagonal          from the top left to the bottom right\n"
    "  random            a dissolve in blocks of N pixels (--count, --seed)\n",
    kMakeOptions, 1, 1};

struct Args {
    std::string input, output, preview;
    int type = -1;
    MaskPatternOptions pattern;
};

// What the parsed arguments ask for; false when -o is missing.
bool mask_args(const ParsedOptions& p, Args& a) {
    a.input = p.operands[0];
    a.output = p.value_or("-o", "");
    a.preview = p.value_or("--preview", "");
    if (p.has("--type")) a.type = int(p.number("--type"));
    if (p.has("--count")) a.pattern.count = int(p.number("--count"));
    if (p.has("--seed")) a.pattern.seed = uint32_t(p.number("--seed"));
    a.pattern.invert = p.has("--invert");
    return !a.output.empty();
}

int write_mask(const Args& a, const std::vector<uint8_t>& plane) {
    Result<std::vector<uint8_t>> bytes = encode_mcg_plane(plane.data(), a.type);
    Status written = bytes ? write_file_atomic(a.output, bytes->data(), bytes->size()) : Status(bytes.error());
    if (!written) {
        log_line_for("mask", a.output + ": " + written.message());
        return 1;
    }
    if (a.preview.empty()) return 0;
    std::vector<uint8_t> rgba(kPlaneBytes * 4);
    for (uint32_t y = 0; y < kPlaneHeight; ++y)
        for (uint32_t x = 0; x < kPlaneWidth; ++x) {
            uint8_t v = plane[(kPlaneHeight - 1 - y) * kPlaneWidth + x];
            uint8_t* p = &rgba[(y * kPlaneWidth + x) * 4];
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    if (Status preview = write_png_rgba(a.preview, int(kPlaneWidth), int(kPlaneHeight), rgba.data()); !preview) {
        log_line_for("mask", preview.message());
        return 1;
    }
    return 0;
}

int run_from_png(const ParsedOptions& p) {
    Args a;
    if (!mask_args(p, a)) return usage_failure("mask from-png", kFromPngCommand, "missing -o OUT.msk");
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (Status read = read_png_rgba(a.input, w, h, rgba); !read) {
        log_line_for("mask", read.message());
        return 1;
    }
    Result<std::vector<uint8_t>> plane = mask_from_rgba(w, h, rgba);
    if (!plane) {
        log_line_for("mask", a.input + ": " + plane.message());
        return 1;
    }
    if (a.pattern.invert)
        for (uint8_t& v : *plane) v = uint8_t(255 - v);
    return write_mask(a, *plane);
}

int run_make(const ParsedOptions& p) {
    Args a;
    if (!mask_args(p, a)) return usage_failure("mask make", kMakeCommand, "missing -o OUT.msk");
    Result<std::vector<uint8_t>> plane = make_mask_pattern(a.input, a.pattern);
    if (!plane) {
        std::string names;
        for (const std::string& n : mask_pattern_names()) names += " " + n;
        return usage_failure("mask make", kMakeCommand, plane.message() + "; the patterns are" + names);
    }
    return write_mask(a, *plane);
}

constexpr SubcommandDef kSubcommands[] = {
    {"from-png", &kFromPngCommand, run_from_png},
    {"make", &kMakeCommand, run_make},
};
constexpr CommandGroupDef kGroup{
    "mask",
    "A mask is a 640x480 byte plane: where its value is high the picture changes\n"
    "first, where it is 0 last. It is stored as MCG type 4 (raw) or 5 (run-length);\n"
    "without --type the smaller is written. from-png takes the grey level of a\n"
    "picture, make generates a pattern (wipes, blinds, iris, diagonal, random).\n",
    kSubcommands};

}  // namespace

int cmd_mask(int argc, char** argv) { return run_subcommand(kGroup, argc, argv); }

}  // namespace q::tool
