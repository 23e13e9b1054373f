// qtool sysimage: the system image QUELON34.MCG built from picture parts, and
// its pieces cut out as the engine cuts them.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "common/game_path.h"
#include "common/log.h"
#include "engine/graphics/graphics_state.h"
#include "engine/resources/game_config.h"
#include "engine/resources/game_data.h"
#include "engine/graphics/mcg_slot.h"
#include "engine/graphics/system_image.h"
#include "tools/commands.h"
#include "tools/mcg_encode.h"
#include "tools/mcg_png.h"

namespace q::tool {
namespace {

const char kUsage[] =
    "usage: qtool sysimage build -o OUT.mcg [--size W H] [--type N] X,Y:PART.png...\n"
    "       qtool sysimage pieces QUELON34.DAT QUELON34.MCG -o DIR\n"
    "\n"
    "build   places each PART.png with its top-left corner at (X, Y) on a\n"
    "        transparent picture (640x480 unless --size), later parts over\n"
    "        earlier ones, and writes it as an MCG picture with alpha (the\n"
    "        smaller of types 1 and 3 unless --type).\n"
    "pieces  cuts the system image by the game data's window layout and writes\n"
    "        every piece as DIR/<name>.png, with the window box on stdout.\n";

int usage_error(const std::string& what) {
    log_line_for("sysimage", what);
    log_text(std::string("\n") + kUsage);
    return 2;
}

bool parse_int(const char* s, int& out) {
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    if (!*s || *end || v < 0 || v > 65535) return false;
    out = int(v);
    return true;
}

// "X,Y:FILE" into its parts.
bool parse_placement(const std::string& s, int& x, int& y, std::string& file) {
    size_t comma = s.find(','), colon = s.find(':');
    if (comma == std::string::npos || colon == std::string::npos || comma > colon) return false;
    file = s.substr(colon + 1);
    return parse_int(s.substr(0, comma).c_str(), x) && parse_int(s.substr(comma + 1, colon - comma - 1).c_str(), y) &&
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

int run_build(int argc, char** argv) {
    std::string out;
    McgEncodeOptions opt;
    BottomUpImage img;
    img.width = 640;
    img.height = 480;
    std::vector<std::string> parts;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-o" && i + 1 < argc) out = argv[++i];
        else if (a == "--size" && i + 2 < argc) {
            if (!parse_int(argv[i + 1], img.width) || !parse_int(argv[i + 2], img.height))
                return usage_error("--size takes a width and a height");
            i += 2;
        } else if (a == "--type" && i + 1 < argc) {
            if (!parse_int(argv[++i], opt.type) || opt.type > 7) return usage_error("--type takes 0 to 7");
        } else if (!a.empty() && a[0] != '-') parts.push_back(a);
        else return usage_error("unexpected argument '" + a + "'");
    }
    if (out.empty()) return usage_error("build needs -o OUT.mcg");
    img.pixels.assign(size_t(img.width) * size_t(img.height), 0u);
    for (const std::string& p : parts) {
        int x = 0, y = 0;
        std::string file, err;
        if (!parse_placement(p, x, y, file)) return usage_error("a part is X,Y:FILE.png, not '" + p + "'");
        BottomUpImage part;
        if (!read_png_picture(file, part, &err)) {
            log_line_for("sysimage", err);
            return 1;
        }
        place(img, part, x, y);
    }
    if (opt.type < 0) {
        McgSource probe{img.width, img.height, img.pixels.data()};
        opt.type = choose_mcg_type(probe) == 3 ? 3 : 1;  // keep the alpha even when opaque
    }
    std::vector<uint8_t> bytes;
    std::string err;
    McgSource src{img.width, img.height, img.pixels.data()};
    bool ok = encode_mcg(src, opt, bytes, &err);
    if (Status written; ok && !(written = write_file_atomic(out, bytes.data(), bytes.size()))) {
        ok = false;
        err = written.message();
    }
    if (!ok) {
        log_line_for("sysimage", out + ": " + err);
        return 1;
    }
    return 0;
}

bool write_piece(const std::string& dir, const std::string& name, const Piece& p) {
    if (!p.present()) return true;
    BottomUpImage img{p.width, p.height, p.pixels};
    std::string err;
    if (write_png_picture(dir + "/" + name + ".png", img, &err)) return true;
    log_line_for("sysimage", err);
    return false;
}

int run_pieces(int argc, char** argv) {
    std::string dat, mcg, dir;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-o" && i + 1 < argc) dir = argv[++i];
        else if (!a.empty() && a[0] != '-' && dat.empty()) dat = a;
        else if (!a.empty() && a[0] != '-' && mcg.empty()) mcg = a;
        else return usage_error("unexpected argument '" + a + "'");
    }
    if (dat.empty() || mcg.empty() || dir.empty()) return usage_error("pieces needs QUELON34.DAT, QUELON34.MCG and -o DIR");
    std::vector<uint8_t> dat_bytes, mcg_bytes;
    auto config = std::make_unique<GameConfig>();
    if (!read_game_file(dat, dat_bytes) || !parse_game_data(dat_bytes.data(), dat_bytes.size(), *config)) {
        log_line_for("sysimage", dat + ": not a readable game data file");
        return 1;
    }
    if (!read_game_file(mcg, mcg_bytes)) {
        log_line_for("sysimage", mcg + ": cannot be read");
        return 1;
    }
    ImageSlot slot;
    if (Status loaded = load_mcg_into_slot(mcg_bytes.data(), mcg_bytes.size(), slot, SlotLoad::kSystemImage); !loaded) {
        log_line_for("sysimage", mcg + ": " + loaded.message());
        return 1;
    }
    SystemImage si;
    cut_system_image(slot, *config, si);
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
    std::printf("window box left %d right %d top %d bottom %d, slide room %d x %d\n", si.box.left, si.box.right,
                si.box.top, si.box.bottom, si.box.slide_x, si.box.slide_y);
    return ok ? 0 : 1;
}

}  // namespace

int cmd_sysimage(int argc, char** argv) {
    if (argc < 2) return usage_error("missing subcommand");
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h") || !std::strcmp(argv[i], "help")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    std::string sub = argv[1];
    if (sub == "build") return run_build(argc - 1, argv + 1);
    if (sub == "pieces") return run_pieces(argc - 1, argv + 1);
    return usage_error("unknown subcommand '" + sub + "'");
}

}  // namespace q::tool
