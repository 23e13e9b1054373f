// qtool mcg: PNG to MCG and back, and a look at a file's header.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/game_path.h"
#include "common/log.h"
#include "tools/commands.h"
#include "tools/mcg_encode.h"
#include "tools/mcg_png.h"

namespace q::tool {
namespace {

const char kUsage[] =
    "usage: qtool mcg encode IN.png -o OUT.mcg [--type N] [--crop] [--frame W H] [--offset X Y]\n"
    "       qtool mcg decode IN.mcg -o OUT.png [--frame]\n"
    "       qtool mcg info IN.mcg\n"
    "\n"
    "encode  writes an MCG picture. Without --type the smallest encoding that keeps\n"
    "        the picture's alpha is chosen: 0 (raw planes) or 2 (run-length planes)\n"
    "        for opaque pictures, 1 (raw pixels) or 3 (run-length planes with alpha)\n"
    "        otherwise, 6 for a picture of all-zero pixels. Types 0 and 2 drop the\n"
    "        alpha. The run-length marker is the least frequent byte.\n"
    "        --crop      store only the part that is not fully transparent (alpha types)\n"
    "        --frame W H the frame the picture belongs to (default: the picture's size)\n"
    "        --offset X Y where the picture lies in its frame; Y counts rows up from\n"
    "                    the frame's bottom\n"
    "decode  writes the decoded picture as PNG: frame types (0, 2, 6, 7) as their\n"
    "        frame, alpha types (1, 3) as their stored rectangle, or placed in their\n"
    "        frame with --frame; byte planes (4, 5) as a grey 640x480 picture.\n"
    "info    prints the header.\n";

int usage_error(const char* what) {
    log_line_for("mcg", what);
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

int run_encode(int argc, char** argv) {
    std::string in, out;
    McgEncodeOptions opt;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-o" && i + 1 < argc) out = argv[++i];
        else if (a == "--type" && i + 1 < argc) {
            if (!parse_int(argv[++i], opt.type) || opt.type > 7) return usage_error("--type takes 0 to 7");
        } else if (a == "--crop") opt.crop = true;
        else if (a == "--frame" && i + 2 < argc) {
            if (!parse_int(argv[i + 1], opt.frame_width) || !parse_int(argv[i + 2], opt.frame_height))
                return usage_error("--frame takes a width and a height");
            i += 2;
        } else if (a == "--offset" && i + 2 < argc) {
            if (!parse_int(argv[i + 1], opt.offset_x) || !parse_int(argv[i + 2], opt.offset_y))
                return usage_error("--offset takes x and y");
            i += 2;
        } else if (a[0] != '-' && in.empty()) in = a;
        else return usage_error(("unexpected argument '" + a + "'").c_str());
    }
    if (in.empty() || out.empty()) return usage_error("encode needs IN.png and -o OUT.mcg");
    BottomUpImage img;
    std::string err;
    if (!read_png_picture(in, img, &err)) {
        log_line_for("mcg", err);
        return 1;
    }
    std::vector<uint8_t> bytes;
    McgSource src{img.width, img.height, img.pixels.data()};
    if (!encode_mcg(src, opt, bytes, &err)) {
        log_line_for("mcg", in + ": " + err);
        return 1;
    }
    if (Status written = write_file_atomic(out, bytes.data(), bytes.size()); !written) {
        log_line_for("mcg", out + ": " + written.message());
        return 1;
    }
    return 0;
}

bool read_mcg(const std::string& path, std::vector<uint8_t>& bytes) {
    if (read_game_file(path, bytes)) return true;
    log_line_for("mcg", path + ": cannot be read");
    return false;
}

int run_decode(int argc, char** argv) {
    std::string in, out;
    DecodeLayout layout = DecodeLayout::kAsLoaded;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-o" && i + 1 < argc) out = argv[++i];
        else if (a == "--frame") layout = DecodeLayout::kFrame;
        else if (a[0] != '-' && in.empty()) in = a;
        else return usage_error(("unexpected argument '" + a + "'").c_str());
    }
    if (in.empty() || out.empty()) return usage_error("decode needs IN.mcg and -o OUT.png");
    std::vector<uint8_t> bytes;
    if (!read_mcg(in, bytes)) return 1;
    BottomUpImage img;
    McgHeader h;
    std::string err;
    if (!decode_mcg_file(bytes, layout, img, h, &err)) {
        log_line_for("mcg", in + ": " + err);
        return 1;
    }
    if (img.width == 0 || img.height == 0) {
        log_line_for("mcg", in + ": the picture is empty");
        return 1;
    }
    if (!write_png_picture(out, img, &err)) {
        log_line_for("mcg", err);
        return 1;
    }
    return 0;
}

int run_info(int argc, char** argv) {
    if (argc != 2) return usage_error("info needs IN.mcg");
    std::vector<uint8_t> bytes;
    if (!read_mcg(argv[1], bytes)) return 1;
    McgHeader h;
    if (!parse_mcg_header(bytes.data(), bytes.size(), h)) {
        log_line_for("mcg", std::string(argv[1]) + ": is not an MCG picture: shorter than the 16-byte header");
        return 1;
    }
    if (mcg_destination(h.type) == McgDestination::kNothing) {
        log_line_for("mcg", std::string(argv[1]) + ": is not an MCG picture: type " + std::to_string(h.type) + " is none of the picture types 0-7");
        return 1;
    }
    if (Status header = mcg_header_problem(h, bytes.size() - kMcgHeaderSize); !header) {
        log_line_for("mcg", std::string(argv[1]) + ": is not a valid MCG picture: " + header.message());
        return 1;
    }
    std::printf("type %u\nframe %ux%u\noffset %u,%u\nsize %ux%u\ndata %zu bytes\n", h.type, h.frame_width,
                h.frame_height, h.offset_x, h.offset_y, h.width, h.height, bytes.size() - kMcgHeaderSize);
    return 0;
}

}  // namespace

int cmd_mcg(int argc, char** argv) {
    if (argc < 2) return usage_error("missing subcommand");
    std::string sub = argv[1];
    if (sub == "--help" || sub == "-h" || sub == "help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    for (int i = 2; i < argc; ++i)
        if (!std::strcmp(argv[i], "--help")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    if (sub == "encode") return run_encode(argc - 1, argv + 1);
    if (sub == "decode") return run_decode(argc - 1, argv + 1);
    if (sub == "info") return run_info(argc - 1, argv + 1);
    return usage_error(("unknown subcommand '" + sub + "'").c_str());
}

}  // namespace q::tool
