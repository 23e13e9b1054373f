// qtool mask: transition masks from a grey picture or from a generated pattern.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/game_path.h"
#include "common/log.h"
#include "common/png_io.h"
#include "engine/resources/mcg.h"
#include "tools/commands.h"
#include "tools/mask_patterns.h"
#include "tools/mcg_encode.h"

namespace q::tool {
namespace {

const char kUsage[] =
    "usage: qtool mask from-png IN.png -o OUT.msk [--type 4|5] [--invert]\n"
    "       qtool mask make PATTERN -o OUT.msk [--count N] [--seed S] [--invert] [--type 4|5]\n"
    "                   [--preview OUT.png]\n"
    "\n"
    "A mask is a 640x480 byte plane: where its value is high the picture changes\n"
    "first, where it is 0 last. It is stored as MCG type 4 (raw) or 5 (run-length);\n"
    "without --type the smaller is written.\n"
    "from-png  takes the grey level of each pixel of a 640x480 picture.\n"
    "make      generates a pattern:\n"
    "            left-right, right-left, top-bottom, bottom-top  straight wipes\n"
    "            blinds, vblinds   N horizontal or vertical stripes (--count, default 8)\n"
    "            iris, iris-in     a circle opening from the centre, or closing on it\n"
    "            diagonal          from the top left to the bottom right\n"
    "            random            a dissolve in blocks of N pixels (--count, --seed)\n"
    "--invert    reverses the order of change; --preview also writes the mask as PNG.\n";

int usage_error(const std::string& what) {
    log_line_for("mask", what);
    log_text(std::string("\n") + kUsage);
    return 2;
}

bool parse_number(const char* s, long lo, long hi, long& out) {
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    if (!*s || *end || v < lo || v > hi) return false;
    out = v;
    return true;
}

struct Args {
    std::string input, output, preview;
    int type = -1;
    MaskPatternOptions pattern;
};

// Parses the options after the subcommand; returns 0 when fine, else the exit status.
int parse_args(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        std::string s = argv[i];
        long v = 0;
        auto value = [&](long lo, long hi) { return i + 1 < argc && parse_number(argv[++i], lo, hi, v); };
        if (s == "-o" && i + 1 < argc) a.output = argv[++i];
        else if (s == "--preview" && i + 1 < argc) a.preview = argv[++i];
        else if (s == "--type") {
            if (!value(4, 5)) return usage_error("--type takes 4 or 5");
            a.type = int(v);
        } else if (s == "--count") {
            if (!value(1, 480)) return usage_error("--count takes 1 to 480");
            a.pattern.count = int(v);
        } else if (s == "--seed") {
            if (!value(0, 0x7FFFFFFF)) return usage_error("--seed takes a number");
            a.pattern.seed = uint32_t(v);
        } else if (s == "--invert") a.pattern.invert = true;
        else if (!s.empty() && s[0] != '-' && a.input.empty()) a.input = s;
        else return usage_error("unexpected argument '" + s + "'");
    }
    if (a.input.empty() || a.output.empty()) return usage_error("missing input or -o OUT.msk");
    return 0;
}

int write_mask(const Args& a, const std::vector<uint8_t>& plane) {
    std::vector<uint8_t> bytes;
    std::string err;
    bool ok = encode_mcg_plane(plane.data(), a.type, bytes, &err);
    if (Status written; ok && !(written = write_file_atomic(a.output, bytes.data(), bytes.size()))) {
        ok = false;
        err = written.message();
    }
    if (!ok) {
        log_line_for("mask", a.output + ": " + err);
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

int run_from_png(const Args& a) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba, plane;
    std::string err;
    if (Status read = read_png_rgba(a.input, w, h, rgba); !read) {
        log_line_for("mask", read.message());
        return 1;
    }
    if (!mask_from_rgba(w, h, rgba, plane, &err)) {
        log_line_for("mask", a.input + ": " + err);
        return 1;
    }
    if (a.pattern.invert)
        for (uint8_t& v : plane) v = uint8_t(255 - v);
    return write_mask(a, plane);
}

int run_make(const Args& a) {
    std::vector<uint8_t> plane;
    std::string err;
    if (!make_mask_pattern(a.input, a.pattern, plane, &err)) {
        std::string names;
        for (const std::string& n : mask_pattern_names()) names += " " + n;
        return usage_error(err + "; the patterns are" + names);
    }
    return write_mask(a, plane);
}

}  // namespace

int cmd_mask(int argc, char** argv) {
    if (argc < 2) return usage_error("missing subcommand");
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h") || !std::strcmp(argv[i], "help")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    std::string sub = argv[1];
    Args a;
    if (sub != "from-png" && sub != "make") return usage_error("unknown subcommand '" + sub + "'");
    if (int st = parse_args(argc - 1, argv + 1, a)) return st;
    return sub == "make" ? run_make(a) : run_from_png(a);
}

}  // namespace q::tool
