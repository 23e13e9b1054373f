// qtool cursor: animated cursor files (.ANI) from PNG frames, and a look at one.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/game_path.h"
#include "common/log.h"
#include "common/png_io.h"
#include "engine/resources/ani_cursor.h"
#include "tools/ani_writer.h"
#include "tools/commands.h"

namespace q::tool {
namespace {

const char kUsage[] =
    "usage: qtool cursor build FRAME.png... --rate MS -o OUT.ANI [--hotspot X,Y]\n"
    "       qtool cursor show FILE.ANI\n"
    "\n"
    "build  makes an animated cursor: every PNG (at most 256x256, all of one size)\n"
    "       is one frame, shown for MS milliseconds (kept in 1/60 s), in the order\n"
    "       given; the hot spot (default 0,0) is the pixel that points.\n"
    "show   reads a file as the engine does and prints its frames and steps.\n";

// Returns the status for wrong arguments, so that a caller can report and leave in one return
// statement.
int usage_error(const std::string& what) {
    log_line_for("cursor", what);
    log_text(std::string("\n") + kUsage);
    return 2;
}

// The whole string must be a decimal number within lo and hi: "12px" fails because the parse stops
// early. An empty string needs its own test, as it would pass for 0. A number too large for long
// comes back as the largest long, which is over the limits used here. `out` is changed only on
// success.
bool number(const std::string& s, long lo, long hi, long& out) {
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end || v < lo || v > hi) return false;
    out = v;
    return true;
}

struct BuildArgs {
    std::vector<std::string> frames;
    std::string output;
    // -1 marks a rate that was not given, which --rate itself cannot produce because it accepts 1
    // and up. The hot spot needs no such mark, since 0,0 is its default.
    long rate = -1, hot_x = 0, hot_y = 0;
};

// Starts at 2, after "cursor" and "build". Options and frames may be mixed freely, and only the
// order of the frames among themselves matters. Returns 0 when `a` is complete, or 2 after an
// error has been reported.
int parse_build(int argc, char** argv, BuildArgs& a) {
    for (int i = 2; i < argc; ++i) {
        const std::string s = argv[i];
        if (s == "-o" && i + 1 < argc) a.output = argv[++i];
        else if (s == "--rate") {
            if (i + 1 >= argc || !number(argv[++i], 1, 60000, a.rate)) return usage_error("--rate takes 1 to 60000 ms");
        } else if (s == "--hotspot") {
            // A missing value becomes an empty string, which has no comma and so ends in the same
            // error as a malformed one. "3,7" splits into 3 and 7; "1,2,3" fails because "2,3" is
            // not a number.
            const std::string v = i + 1 < argc ? argv[++i] : "";
            const size_t comma = v.find(',');
            if (comma == std::string::npos || !number(v.substr(0, comma), 0, 255, a.hot_x) ||
                !number(v.substr(comma + 1), 0, 255, a.hot_y))
                return usage_error("--hotspot takes X,Y (0-255 each)");
        } else if (!s.empty() && s[0] != '-') a.frames.push_back(s);
        else return usage_error("unexpected argument '" + s + "'");
    }
    // What is missing can only be known after the loop, as the options may come in any order. The
    // frame count is checked here too, before any PNG is read.
    if (a.frames.empty()) return usage_error("no frames given");
    if (a.rate < 0) return usage_error("missing --rate MS");
    if (a.output.empty()) return usage_error("missing -o OUT.ANI");
    if (a.frames.size() > size_t(ani::kMaxFrames)) return usage_error("more than 256 frames");
    return 0;
}

// The frames are read and checked, and the whole file is built in memory, before the output is
// opened. A bad frame therefore leaves an existing cursor file alone.
int run_build(int argc, char** argv) {
    BuildArgs a;
    if (int bad = parse_build(argc, argv, a)) return bad;
    std::vector<AniFrameIn> frames;
    for (const std::string& path : a.frames) {
        AniFrameIn f;
        if (Status read = read_png_rgba(path, f.width, f.height, f.rgba); !read) {
            log_line_for("cursor", read.message());
            return 1;
        }
        // The cursor image stores each side in one byte, with 256 written as 0, so a larger side
        // could not be expressed.
        if (f.width > ani::kMaxSide || f.height > ani::kMaxSide) {
            log_line_for("cursor", path + ": " + std::to_string(f.width) + "x" + std::to_string(f.height) +
                                       " is larger than 256x256");
            return 1;
        }
        // The first frame sets the size for the rest. It is not in the list yet when it is checked
        // itself, hence the empty test.
        if (!frames.empty() && (f.width != frames[0].width || f.height != frames[0].height)) {
            log_line_for("cursor", path + ": its size differs from the first frame's");
            return 1;
        }
        frames.push_back(std::move(f));
    }
    // Can be checked only now that the frame size is known; parse_build made sure there is at
    // least one frame. Pixels count from 0, so a frame 32 wide takes an X of 0 to 31.
    if (a.hot_x >= frames[0].width || a.hot_y >= frames[0].height) return usage_error("--hotspot lies outside the frame");
    const std::vector<uint8_t> bytes = ani_file_bytes(frames, uint32_t(a.rate), int(a.hot_x), int(a.hot_y));
    if (Status written = write_file_atomic(a.output, bytes.data(), bytes.size()); !written) {
        log_line_for("cursor", written.message());
        return 1;
    }
    return 0;
}

// Exactly three arguments are expected: "cursor", "show" and the file.
int run_show(int argc, char** argv) {
    if (argc != 3) return usage_error("show takes one file");
    std::vector<uint8_t> bytes;
    if (!read_game_file(argv[2], bytes)) {
        log_line_for("cursor", std::string(argv[2]) + ": cannot read");
        return 1;
    }
    CursorAnimation anim;
    if (Status s = read_ani_cursor(bytes.data(), bytes.size(), anim); !s) {
        log_line_for("cursor", std::string(argv[2]) + ": " + s.message());
        return 1;
    }
    std::printf("%zu frames, %zu steps\n", anim.frames.size(), anim.steps.size());
    for (size_t i = 0; i < anim.frames.size(); ++i)
        std::printf("frame %zu: %dx%d, hot spot %d,%d\n", i, anim.frames[i].width, anim.frames[i].height,
                    anim.frames[i].hot_x, anim.frames[i].hot_y);
    // The times come from what the file stores in 1/60 s, so they can differ from the --rate it
    // was built with: 10 ms is kept as one tick, nearly 17 ms.
    for (size_t i = 0; i < anim.steps.size(); ++i)
        std::printf("step %zu: frame %u for %u ms\n", i, unsigned(anim.steps[i].frame), anim.steps[i].duration_ms);
    return 0;
}

}  // namespace

// Help is looked for among all the arguments before the subcommand is chosen, so "cursor build
// --help" prints the usage and does not complain about an unexpected argument. A call without any
// arguments is an error.
int cmd_cursor(int argc, char** argv) {
    if (argc < 2) return usage_error("missing subcommand");
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    const std::string sub = argv[1];
    if (sub == "build") return run_build(argc, argv);
    if (sub == "show") return run_show(argc, argv);
    return usage_error("unknown subcommand '" + sub + "'");
}

}  // namespace q::tool
