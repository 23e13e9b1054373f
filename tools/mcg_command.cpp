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
#include "tools/options.h"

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

constexpr OptionDef kEncodeOptions[] = {
    {"-o", 1, "OUT.mcg", "the picture file to write"},
    {"--type", 1, "N", "the encoding, 0-7 (default: the smallest that keeps the alpha)"},
    {"--crop", 0, "", "store only the part that is not fully transparent (alpha types)"},
    {"--frame", 2, "W H", "the frame the picture belongs to (default: the picture's size)"},
    {"--offset", 2, "X Y", "where the picture lies in its frame; Y counts rows up from the frame's bottom"},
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

// The two numbers of --frame or --offset.
bool number_pair(const ParsedOptions& p, const char* name, int& a, int& b) {
    const std::vector<std::string>& v = p.values(name);
    return option_number(v[0], 65535, a) && option_number(v[1], 65535, b);
}

// The encoder's options from the parsed arguments; the problem, if any.
Status encode_options(const ParsedOptions& p, McgEncodeOptions& opt) {
    if (p.has("--type") && !option_number(p.values("--type")[0], 7, opt.type)) return Error{"--type takes 0 to 7"};
    opt.crop = p.has("--crop");
    if (p.has("--frame") && !number_pair(p, "--frame", opt.frame_width, opt.frame_height))
        return Error{"--frame takes a width and a height"};
    if (p.has("--offset") && !number_pair(p, "--offset", opt.offset_x, opt.offset_y))
        return Error{"--offset takes x and y"};
    if (!p.has("-o")) return Error{"encode needs IN.png and -o OUT.mcg"};
    return {};
}

int run_encode(int argc, char** argv) {
    Result<ParsedOptions> parsed = parse_options(kEncodeCommand, argc, argv);
    if (!parsed) return usage_failure("mcg", kEncodeCommand, parsed.message());
    if (parsed->help) return print_help(kEncodeCommand);
    McgEncodeOptions opt;
    if (Status st = encode_options(*parsed, opt); !st) return usage_failure("mcg", kEncodeCommand, st.message());
    const std::string& in = parsed->operands[0];
    const std::string& out = parsed->values("-o")[0];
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
    Result<ParsedOptions> parsed = parse_options(kDecodeCommand, argc, argv);
    if (!parsed) return usage_failure("mcg", kDecodeCommand, parsed.message());
    if (parsed->help) return print_help(kDecodeCommand);
    if (!parsed->has("-o")) return usage_failure("mcg", kDecodeCommand, "decode needs IN.mcg and -o OUT.png");
    const std::string& in = parsed->operands[0];
    const std::string& out = parsed->values("-o")[0];
    const DecodeLayout layout = parsed->has("--frame") ? DecodeLayout::kFrame : DecodeLayout::kAsLoaded;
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
    Result<ParsedOptions> parsed = parse_options(kInfoCommand, argc, argv);
    if (!parsed) return usage_failure("mcg", kInfoCommand, parsed.message());
    if (parsed->help) return print_help(kInfoCommand);
    const std::string in = parsed->operands[0];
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

}  // namespace

int cmd_mcg(int argc, char** argv) {
    if (argc < 2) return usage_error("missing subcommand");
    std::string sub = argv[1];
    if (sub == "--help" || sub == "-h" || sub == "help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (sub == "encode") return run_encode(argc - 1, argv + 1);
    if (sub == "decode") return run_decode(argc - 1, argv + 1);
    if (sub == "info") return run_info(argc - 1, argv + 1);
    return usage_error(("unknown subcommand '" + sub + "'").c_str());
}

}  // namespace q::tool
