// qtool cursor: animated cursor files (.ANI) from PNG frames, and a look at one.
#include <cstdio>
#include <string>
#include <vector>

#include "common/game_path.h"
#include "common/log.h"
#include "common/png_io.h"
#include "engine/resources/ani_cursor.h"
#include "tools/ani_writer.h"
#include "tools/commands.h"
#include "tools/options.h"

namespace q::tool {
namespace {

// Builds an animated cursor from PNG frames, or prints what the engine's reader makes of an
// existing one. For build, build_args moves the command line into a BuildArgs, run_build loads and
// checks the frames one by one, and ani_file_bytes turns the finished list into the bytes to
// write. Every check runs before write_file_atomic, so refused arguments or pictures leave the
// output file as it was. Wrong arguments end in usage_failure; files that cannot be read, used or
// written are logged and give exit status 1.
constexpr OptionDef kBuildOptions[] = {
    {"--rate", 1, "MS", "how long each frame shows, 1-60000 ms (kept in 1/60 s; required)", 1, 60000},
    {"-o", 1, "OUT.ANI", "the cursor file to write (required)"},
    {"--hotspot", 1, "X,Y", "the pixel that points, 0-255 each (default 0,0)"},
};
// At least one operand is demanded, which run_build relies on when it reads frames[0]. The -1 sets
// no upper limit here; build_args refuses an excess of frames itself.
constexpr CommandDef kBuildCommand{
    "qtool cursor build FRAME.png... --rate MS -o OUT.ANI",
    "Makes an animated cursor: every PNG (at most 256x256, all of one size) is one\n"
    "frame, shown in the order given.\n",
    kBuildOptions, 1, -1};

constexpr CommandDef kShowCommand{"qtool cursor show FILE.ANI",
                                  "Reads a file as the engine does and prints its frames and steps.\n", {}, 1, 1};

struct BuildArgs {
    std::vector<std::string> frames;
    std::string output;
    long rate = -1, hot_x = 0, hot_y = 0;
};

// "X,Y" of --hotspot.
bool parse_hotspot(const std::string& v, BuildArgs& a) {
    // Splits at the first comma: "12,7" gives 12 and 7, each checked against 0 to 255. When the
    // second half fails, hot_x may already be changed, so the caller must drop the arguments on
    // false.
    const size_t comma = v.find(',');
    return comma != std::string::npos && option_number(v.substr(0, comma), 0, 255, a.hot_x) &&
           option_number(v.substr(comma + 1), 0, 255, a.hot_y);
}

// What the parsed arguments ask for; the problem, if any.
Status build_args(const ParsedOptions& p, BuildArgs& a) {
    a.frames = p.operands;
    if (!p.has("--rate")) return Error{"missing --rate MS"};
    a.rate = p.number("--rate");
    if (!p.has_text("-o")) return Error{"missing -o OUT.ANI"};
    a.output = p.values("-o")[0];
    if (p.has("--hotspot") && !parse_hotspot(p.values("--hotspot")[0], a)) return Error{"--hotspot takes X,Y (0-255 each)"};
    if (a.frames.size() > size_t(ani::kMaxFrames)) return Error{"more than 256 frames"};
    return {};
}

int run_build(const ParsedOptions& p) {
    BuildArgs a;
    if (Status st = build_args(p, a); !st) return usage_failure("cursor build", kBuildCommand, st.message());
    std::vector<AniFrameIn> frames;
    for (const std::string& path : a.frames) {
        AniFrameIn f;
        if (Status read = read_png_rgba(path, f.width, f.height, f.rgba); !read) {
            log_line_for("cursor", read.message());
            return 1;
        }
        if (f.width > ani::kMaxSide || f.height > ani::kMaxSide) {
            log_line_for("cursor", path + ": " + std::to_string(f.width) + "x" + std::to_string(f.height) +
                                       " is larger than 256x256");
            return 1;
        }
        // Comparing with the first frame alone is enough, since each frame already accepted had
        // that size. With 32x32 frames in the list, a 48x32 picture stops the build.
        if (!frames.empty() && (f.width != frames[0].width || f.height != frames[0].height)) {
            log_line_for("cursor", path + ": its size differs from the first frame's");
            return 1;
        }
        frames.push_back(std::move(f));
    }
    // Waits until the pictures are loaded because the limit is their size: in a frame 32 pixels
    // wide the x part may be 0 to 31, so 32 is refused even though parse_hotspot let it through.
    if (a.hot_x >= frames[0].width || a.hot_y >= frames[0].height)
        return usage_failure("cursor build", kBuildCommand, "--hotspot lies outside the frame");
    const std::vector<uint8_t> bytes = ani_file_bytes(frames, uint32_t(a.rate), int(a.hot_x), int(a.hot_y));
    if (Status written = write_file_atomic(a.output, bytes.data(), bytes.size()); !written) {
        log_line_for("cursor", written.message());
        return 1;
    }
    return 0;
}

int run_show(const ParsedOptions& p) {
    const std::string& path = p.operands[0];
    std::vector<uint8_t> bytes;
    if (Status read = read_game_file(path, bytes); !read) {
        log_line_for("cursor", read.message());
        return 1;
    }
    CursorAnimation anim;
    if (Status s = read_ani_cursor(bytes.data(), bytes.size(), anim); !s) {
        log_line_for("cursor", path + ": " + s.message());
        return 1;
    }
    std::printf("%zu frames, %zu steps\n", anim.frames.size(), anim.steps.size());
    for (size_t i = 0; i < anim.frames.size(); ++i)
        std::printf("frame %zu: %dx%d, hot spot %d,%d\n", i, anim.frames[i].width, anim.frames[i].height,
                    anim.frames[i].hot_x, anim.frames[i].hot_y);
    // A step refers to a frame by index and has its own duration, so steps can repeat or reorder
    // frames and their count need not equal the frame count.
    for (size_t i = 0; i < anim.steps.size(); ++i)
        std::printf("step %zu: frame %u for %u ms\n", i, unsigned(anim.steps[i].frame), anim.steps[i].duration_ms);
    return 0;
}

constexpr SubcommandDef kSubcommands[] = {
    {"build", &kBuildCommand, run_build},
    {"show", &kShowCommand, run_show},
};
constexpr CommandGroupDef kGroup{"cursor",
                                 "build makes an animated cursor (.ANI) from PNG frames, show prints what the\n"
                                 "engine reads of one.\n",
                                 kSubcommands};

}  // namespace

int cmd_cursor(int argc, char** argv) { return run_subcommand(kGroup, argc, argv); }

}  // namespace q::tool
