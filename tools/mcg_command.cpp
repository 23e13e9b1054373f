// qtool mcg: PNG to MCG and back, and a look at a file's header.
#include <cstdio>
#include <string>

#include "common/game_path.h"
#include "common/log.h"
#include "tools/commands.h"
#include "tools/mcg_encode.h"
#include "tools/mcg_png.h"
#include "tools/options.h"

namespace q::tool {
namespace {

constexpr OptionDef kEncodeOptions[] = {
    {"-o", 1, "OUT.mcg", "the picture file to write"},
    {"--type", 1, "N", "the encoding, 0-7 (default: the smallest that keeps the alpha)", 0, 7},
    {"--crop", 0, "", "store only the part that is not fully transparent (alpha types)"},
    {"--frame", 2, "W H", "the frame the picture belongs to (default: the picture's size)", 0, 65535},
    {"--offset", 2, "X Y", "where the picture lies in its frame; Y counts rows up from the frame's bottom", 0, 65535},
};
constexpr CommandDef kEncodeCommand{"qtool mcg encode IN.png -o OUT.mcg",
                                  "Writes an MCG picture from a PNG. Without --type the smallest encoding that\n"
                                  "keeps the picture's alpha is chosen: 0 (raw planes) or 2 (run-length planes)\n"
                                  "for opaque pictures, 1 (raw pixels) or 3 (run-length planes with alpha)\n"
                                  "otherwise, 6 for a picture of all-zero pixels. Types 0 and 2 drop the alpha.\n"
                                  "The run-length marker is the least frequent byte.\n",
                                  kEncodeOptions, 1, 1};

constexpr OptionDef kDecodeOptions[] = {
    {"-o", 1, "OUT.png", "the PNG file to write"},
    {"--frame", 0, "", "alpha types placed in their frame instead of as their stored rectangle"},
};
constexpr CommandDef kDecodeCommand{"qtool mcg decode IN.mcg -o OUT.png",
                                  "Writes the decoded picture as PNG: frame types (0, 2, 6, 7) as their frame,\n"
                                  "alpha types (1, 3) as their stored rectangle, byte planes (4, 5) as a grey\n"
                                  "640x480 picture.\n",
                                  kDecodeOptions, 1, 1};

constexpr CommandDef kInfoCommand{"qtool mcg info IN.mcg", "Prints the header.\n", {}, 1, 1};

// The encoder's options from the parsed arguments (their ranges checked).
McgEncodeOptions encode_options(const ParsedOptions& p) {
    McgEncodeOptions opt;
    if (p.has("--type")) opt.type = int(p.number("--type"));
    opt.crop = p.has("--crop");
    if (p.has("--frame")) {
        opt.frame_width = int(p.number("--frame", 0));
        opt.frame_height = int(p.number("--frame", 1));
    }
    if (p.has("--offset")) {
        opt.offset_x = int(p.number("--offset", 0));
        opt.offset_y = int(p.number("--offset", 1));
    }
    return opt;
}

int run_encode(const ParsedOptions& p) {
    if (!p.has("-o")) return usage_failure("mcg encode", kEncodeCommand, "encode needs IN.png and -o OUT.mcg");
    const McgEncodeOptions opt = encode_options(p);
    const std::string& in = p.operands[0];
    const std::string& out = p.values("-o")[0];
    Result<BottomUpImage> img = read_png_picture(in);
    if (!img) {
        log_line_for("mcg", img.message());
        return 1;
    }
    McgSource src{img->width, img->height, img->pixels.data()};
    Result<std::vector<uint8_t>> bytes = encode_mcg(src, opt);
    if (!bytes) {
        log_line_for("mcg", in + ": " + bytes.message());
        return 1;
    }
    if (Status written = write_file_atomic(out, bytes->data(), bytes->size()); !written) {
        log_line_for("mcg", out + ": " + written.message());
        return 1;
    }
    return 0;
}

bool read_mcg(const std::string& path, std::vector<uint8_t>& bytes) {
    Status read = read_game_file(path, bytes);
    if (read) return true;
    log_line_for("mcg", read.message());
    return false;
}

int run_decode(const ParsedOptions& p) {
    if (!p.has("-o")) return usage_failure("mcg decode", kDecodeCommand, "decode needs IN.mcg and -o OUT.png");
    const std::string& in = p.operands[0];
    const std::string& out = p.values("-o")[0];
    const DecodeLayout layout = p.has("--frame") ? DecodeLayout::kFrame : DecodeLayout::kAsLoaded;
    std::vector<uint8_t> bytes;
    if (!read_mcg(in, bytes)) return 1;
    Result<DecodedMcg> decoded = decode_mcg_file(bytes, layout);
    if (!decoded) {
        log_line_for("mcg", in + ": " + decoded.message());
        return 1;
    }
    const BottomUpImage& img = decoded->image;
    if (img.width == 0 || img.height == 0) {
        log_line_for("mcg", in + ": the picture is empty");
        return 1;
    }
    if (Status written = write_png_picture(out, img); !written) {
        log_line_for("mcg", written.message());
        return 1;
    }
    return 0;
}

int run_info(const ParsedOptions& p) {
    const std::string& in = p.operands[0];
    std::vector<uint8_t> bytes;
    if (!read_mcg(in, bytes)) return 1;
    McgHeader h;
    if (!parse_mcg_header(bytes.data(), bytes.size(), h)) {
        log_line_for("mcg", in + ": is not an MCG picture: shorter than the 16-byte header");
        return 1;
    }
    if (mcg_destination(h.type) == McgDestination::kNothing) {
        log_line_for("mcg", in + ": is not an MCG picture: type " + std::to_string(h.type) + " is none of the picture types 0-7");
        return 1;
    }
    if (Status header = mcg_header_problem(h, bytes.size() - kMcgHeaderSize); !header) {
        log_line_for("mcg", in + ": is not a valid MCG picture: " + header.message());
        return 1;
    }
    std::printf("type %u\nframe %ux%u\noffset %u,%u\nsize %ux%u\ndata %zu bytes\n", h.type, h.frame_width,
                h.frame_height, h.offset_x, h.offset_y, h.width, h.height, bytes.size() - kMcgHeaderSize);
    return 0;
}

constexpr SubcommandDef kSubcommands[] = {
    {"encode", &kEncodeCommand, run_encode},
    {"decode", &kDecodeCommand, run_decode},
    {"info", &kInfoCommand, run_info},
};
constexpr CommandGroupDef kGroup{"mcg",
                                 "encode writes an MCG picture from a PNG, decode writes an MCG picture as PNG,\n"
                                 "info prints an MCG picture's header.\n",
                                 kSubcommands};

}  // namespace

int cmd_mcg(int argc, char** argv) { return run_subcommand(kGroup, argc, argv); }

}  // namespace q::tool
