// qtool sysimage: the system image QUELON34.MCG built from picture parts, and
// its pieces cut out as the engine cuts them.
#include <cstdio>
#include <filesystem>
#include <string>

#include "common/game_path.h"
#include "common/log.h"
#include "common/screen_size.h"
#include "engine/graphics/graphics_state.h"
#include "engine/resources/game_config.h"
#include "engine/resources/game_data.h"
#include "engine/graphics/mcg_slot.h"
#include "engine/graphics/system_image.h"
#include "tools/commands.h"
#include "tools/mcg_encode.h"
#include "tools/mcg_png.h"
#include "tools/options.h"

namespace q::tool {
namespace {

constexpr OptionDef kBuildOptions[] = {
    {"-o", 1, "OUT.mcg", "the system image to write (required)"},
    {"--size", 2, "W H", "the picture's size (default 640 480)", 0, 65535},
    {"--type", 1, "N", "the MCG type, 0-7 (default: the smaller of 1 and 3)", 0, 7},
};
constexpr CommandDef kBuildCommand{
    "qtool sysimage build -o OUT.mcg X,Y:PART.png...",
    "Places each PART.png with its top-left corner at (X, Y) on a transparent\n"
    "picture (640x480 unless --size), later parts over earlier ones, and writes it\n"
    "as an MCG picture with alpha (the smaller of types 1 and 3 unless --type).\n",
    kBuildOptions, 0, -1};

constexpr OptionDef kPiecesOptions[] = {
    {"-o", 1, "DIR", "the folder to write the pieces into (required)"},
};
constexpr CommandDef kPiecesCommand{
    "qtool sysimage pieces QUELON34.DAT QUELON34.MCG -o DIR",
    "Cuts the system image by the game data's window layout and writes every\n"
    "piece as DIR/<name>.png, with the window box on stdout.\n",
    kPiecesOptions, 2, 2};

bool parse_int(const std::string& s, int& out) {
    long v = 0;
    if (!option_number(s, 0, 65535, v)) return false;
    out = int(v);
    return true;
}

// "X,Y:FILE" into its parts.
bool parse_placement(const std::string& s, int& x, int& y, std::string& file) {
    size_t comma = s.find(','), colon = s.find(':');
    if (comma == std::string::npos || colon == std::string::npos || comma > colon) return false;
    file = s.substr(colon + 1);
    return parse_int(s.substr(0, comma), x) && parse_int(s.substr(comma + 1, colon - comma - 1), y) &&
           !file.empty();
}

// Draws `part` (bottom-up) with its top-left at top-down (x, y) of `img`; parts
// replace what is under them, transparent pixels included.
void place(BottomUpImage& img, const BottomUpImage& part, int x, int y) {
    for (int r = 0; r < part.height; ++r) {
        int ty = y + (part.height - 1 - r);  // top-down row of part row r
        if (ty < 0 || ty >= img.height) continue;
        int row = img.height - 1 - ty;
        for (int c = 0; c < part.width; ++c) {
            int tx = x + c;
            if (tx < 0 || tx >= img.width) continue;
            img.pixels[size_t(row) * size_t(img.width) + size_t(tx)] = part.pixels[size_t(r) * size_t(part.width) + size_t(c)];
        }
    }
}

// The parts placed in order on the transparent picture `img`; 0, or the exit
// status after the message.
int compose_parts(const std::vector<std::string>& parts, BottomUpImage& img) {
    img.pixels.assign(size_t(img.width) * size_t(img.height), 0u);
    for (const std::string& part_arg : parts) {
        int x = 0, y = 0;
        std::string file;
        if (!parse_placement(part_arg, x, y, file))
            return usage_failure("sysimage build", kBuildCommand, "a part is X,Y:FILE.png, not '" + part_arg + "'");
        Result<BottomUpImage> part = read_png_picture(file);
        if (!part) {
            log_line_for("sysimage", part.message());
            return 1;
        }
        place(img, *part, x, y);
    }
    return 0;
}

// The picture as an MCG picture with alpha (the smaller of types 1 and 3 unless
// opt names one) in `out`; the exit status.
int write_system_image(const BottomUpImage& img, McgEncodeOptions opt, const std::string& out) {
    McgSource src{img.width, img.height, img.pixels.data()};
    if (opt.type < 0) opt.type = choose_mcg_type(src) == 3 ? 3 : 1;  // keep the alpha even when opaque
    Result<std::vector<uint8_t>> bytes = encode_mcg(src, opt);
    Status written = bytes ? write_file_atomic(out, bytes->data(), bytes->size()) : Status(bytes.error());
    if (written) return 0;
    log_line_for("sysimage", out + ": " + written.message());
    return 1;
}

int run_build(const ParsedOptions& p) {
    if (!p.has_text("-o")) return usage_failure("sysimage build", kBuildCommand, "missing -o OUT.mcg");
    McgEncodeOptions opt;
    if (p.has("--type")) opt.type = int(p.number("--type"));
    BottomUpImage img;
    img.width = p.has("--size") ? int(p.number("--size", 0)) : kScreenWidth;
    img.height = p.has("--size") ? int(p.number("--size", 1)) : kScreenHeight;
    if (int failed = compose_parts(p.operands, img)) return failed;
    return write_system_image(img, opt, p.values("-o")[0]);
}

bool write_piece(const std::string& dir, const std::string& name, const Piece& p) {
    if (!p.present()) return true;
    BottomUpImage img{p.width, p.height, p.pixels};
    Status written = write_png_picture(dir + "/" + name + ".png", img);
    if (written) return true;
    log_line_for("sysimage", written.message());
    return false;
}

// The system image in `mcg` cut by the layout of the game data in `dat`; false
// after the message.
bool cut_from_files(const std::string& dat, const std::string& mcg, SystemImage& si) {
    std::vector<uint8_t> dat_bytes, mcg_bytes;
    auto config = std::make_unique<GameConfig>();
    if (Status read = read_game_data_at(dat, dat_bytes, *config); !read) {
        log_line_for("sysimage", read.message());
        return false;
    }
    if (Status read = read_game_file(mcg, mcg_bytes); !read) {
        log_line_for("sysimage", read.message());
        return false;
    }
    ImageSlot slot;
    if (Status loaded = load_mcg_into_slot(mcg_bytes.data(), mcg_bytes.size(), slot, SlotLoad::kSystemImage); !loaded) {
        log_line_for("sysimage", mcg + ": " + loaded.message());
        return false;
    }
    cut_system_image(slot, *config, si);
    return true;
}

// Every piece there is as DIR/<name>.png; false when any could not be written.
bool write_pieces(const std::string& dir, const SystemImage& si) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    bool ok = true;
    const char* frames[4] = {"frame1", "frame2", "frame3", "frame4"};
    for (int i = 0; i < 4; ++i) ok = write_piece(dir, frames[i], si.frame[size_t(i)]) && ok;
    for (int i = 0; i < 5; ++i) ok = write_piece(dir, "panel" + std::to_string(i + 5), si.panel[size_t(i)]) && ok;
    ok = write_piece(dir, "wait_cursor", si.wait_cursor) && ok;
    const char* bar[3] = {"left", "middle", "right"};
    for (int i = 0; i < 3; ++i) {
        ok = write_piece(dir, std::string("bar_a_") + bar[i], si.bar_a[size_t(i)]) && ok;
        ok = write_piece(dir, std::string("bar_b_") + bar[i], si.bar_b[size_t(i)]) && ok;
    }
    return ok;
}

int run_pieces(const ParsedOptions& p) {
    if (!p.has_text("-o")) return usage_failure("sysimage pieces", kPiecesCommand, "missing -o DIR");
    SystemImage si;
    if (!cut_from_files(p.operands[0], p.operands[1], si)) return 1;
    const bool ok = write_pieces(p.values("-o")[0], si);
    std::printf("window box left %d right %d top %d bottom %d, slide room %d x %d\n", si.box.left, si.box.right,
                si.box.top, si.box.bottom, si.box.slide_x, si.box.slide_y);
    return ok ? 0 : 1;
}

constexpr SubcommandDef kSubcommands[] = {
    {"build", &kBuildCommand, run_build},
    {"pieces", &kPiecesCommand, run_pieces},
};
constexpr CommandGroupDef kGroup{"sysimage",
                                 "build makes the system image (QUELON34.MCG) from picture parts, pieces cuts\n"
                                 "one into its pieces as the engine cuts them.\n",
                                 kSubcommands};

}  // namespace

int cmd_sysimage(int argc, char** argv) { return run_subcommand(kGroup, argc, argv); }

}  // namespace q::tool
