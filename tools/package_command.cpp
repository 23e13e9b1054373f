// qtool package: build an update package from a manifest, or list one.
#include <cstdio>
#include <string>
#include <vector>

#include "common/game_path.h"
#include "common/log.h"
#include "tools/commands.h"
#include "tools/package_builder.h"
#include "tools/package_dump.h"
#include "tools/options.h"
#include "tools/package_manifest.h"

namespace q::tool {

namespace {

// The table cannot say that -o is required, so run_build checks that itself. Both options leave
// min and max at their defaults, which makes their values free text.
constexpr OptionDef kBuildOptions[] = {
    {"-o", 1, "FILE", "the package to write (required)"},
    {"--source-dir", 1, "DIR", "where the files' sources are (default: the manifest's folder)"},
};
// The closing 1, 1 demands exactly one operand, which is why run_build reads operands[0] without
// looking at the count. kDumpCommand does the same for run_dump.
constexpr CommandDef kBuildCommand{
    "qtool package build MANIFEST -o update.exe",
    "Lays out an update package after a 61440-byte first part: the title,\n"
    "version, picture (a 320 x 240 PNG or BMP, stored as a 24-bit bitmap), vendor\n"
    "and product registry keys, the installed and not-installed texts, and the\n"
    "files with their install-relative paths, all from the TOML manifest:\n"
    "  title = \"...\"            version = \"...\" (optional)\n"
    "  picture = \"picture.png\"  (relative to the manifest)\n"
    "  vendor = \"Studio Quelon\" product = \"...\"\n"
    "  installed_text = \"...\" (optional)  not_installed_text = \"...\"\n"
    "  [[file]]\n"
    "  path = '0\\TXT\\SEEN0001.TXT'   source = \"TXT/SEEN0001.TXT\"\n"
    "Texts are UTF-8 and are stored as Shift-JIS (at most 259 bytes).\n",
    kBuildOptions, 1, 1};

constexpr CommandDef kDumpCommand{"qtool package dump update.exe", "Lists a package's fields and entries.\n", {}, 1, 1};

// Declared ahead because kSubcommands needs their addresses, while the definitions below refer
// back to the command tables.
int run_build(const ParsedOptions& p);
int run_dump(const ParsedOptions& p);

constexpr SubcommandDef kSubcommands[] = {
    {"build", &kBuildCommand, run_build},
    {"dump", &kDumpCommand, run_dump},
};
constexpr CommandGroupDef kGroup{"package",
                                 "build lays out an update package (update.exe) from a manifest, dump lists\n"
                                 "one's fields and entries.\n",
                                 kSubcommands};

// Loads the manifest, lays out the package in memory and writes the file last, so a bad manifest
// or field leaves an existing output untouched. Returns 2 for wrong usage, 1 for a failure that
// was logged and 0 when the package is written.
int run_build(const ParsedOptions& p) {
    // has_text also turns down -o "", which the parser lets through as a given value.
    if (!p.has_text("-o")) return usage_failure("package build", kBuildCommand, "needs a MANIFEST and -o FILE");
    const std::string& manifest = p.operands[0];
    const std::string& output = p.values("-o")[0];
    // Left empty when not given; load_package_manifest then falls back to the manifest's folder.
    const std::string source_dir = p.value_or("--source-dir", "");
    Result<PackageContents> contents = load_package_manifest(manifest, source_dir);
    if (!contents) {
        log_line_for("package build", contents.message());
        return 1;
    }
    Result<std::vector<uint8_t>> bytes = build_package(*contents);
    if (!bytes) {
        log_line_for("package build", bytes.message());
        return 1;
    }
    if (Status written = write_file_atomic(output, bytes->data(), bytes->size()); !written) {
        log_line_for("package build", written.message());
        return 1;
    }
    return 0;
}

int run_dump(const ParsedOptions& p) {
    const std::string& path = p.operands[0];
    std::vector<uint8_t> file;
    if (Status read = read_game_file(path, file); !read) {
        log_line_for("package dump", read.message());
        return 1;
    }
    std::string listing;
    Status listed = dump_package(file, path, listing);
    // Printed before the status is looked at: for a damaged package the listing holds everything
    // up to the bad field, which helps to place the error logged next.
    std::fputs(listing.c_str(), stdout);
    if (!listed) {
        log_line_for("package dump", listed.message());
        return 1;
    }
    return 0;
}

}  // namespace

int cmd_package(int argc, char** argv) { return run_subcommand(kGroup, argc, argv); }

}  // namespace q::tool
