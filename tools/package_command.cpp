// qtool package: build an update package from a manifest, or list one.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "common/game_path.h"
#include "common/log.h"
#include "tools/commands.h"
#include "tools/package_builder.h"
#include "tools/package_dump.h"
#include "tools/package_manifest.h"

namespace q::tool {

namespace {

void package_usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: qtool package build MANIFEST -o update.exe [--source-dir DIR]\n"
                 "       qtool package dump update.exe\n"
                 "\n"
                 "build  lays out an update package after a 61440-byte first part: the title,\n"
                 "       version, picture (a 320 x 240 PNG or BMP, stored as a 24-bit bitmap),\n"
                 "       vendor and product registry keys, the installed and not-installed\n"
                 "       texts, and the files with their install-relative paths, all from the\n"
                 "       TOML manifest:\n"
                 "         title = \"...\"            version = \"...\" (optional)\n"
                 "         picture = \"picture.png\"  (relative to the manifest)\n"
                 "         vendor = \"Studio Quelon\" product = \"...\"\n"
                 "         installed_text = \"...\" (optional)  not_installed_text = \"...\"\n"
                 "         [[file]]\n"
                 "         path = '0\\TXT\\SEEN0001.TXT'   source = \"TXT/SEEN0001.TXT\"\n"
                 "       Texts are UTF-8 and are stored as Shift-JIS (at most 259 bytes).\n"
                 "       -o FILE           the package to write (required)\n"
                 "       --source-dir DIR  where the files' sources are (default: the\n"
                 "                         manifest's folder)\n"
                 "dump   lists a package's fields and entries.\n");
}

// The caller passes argv one step on, so argv[0] is the word "build" and the loop starts at 1. The
// status is 0 for success or help, 1 when loading, building or writing fails, and 2 when the
// command line is wrong.
int build(int argc, char** argv) {
    std::string manifest, output, source_dir;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--help" || a == "-h") {
            package_usage(stdout);
            return 0;
        }
        // An option standing last has no value to take, so it fails this test and drops to the
        // next branch; that is why the message there speaks of an unknown option or a missing
        // value. A lone "-" is too short for that branch and counts as the manifest name.
        if ((a == "-o" || a == "--source-dir") && i + 1 < argc) {
            (a == "-o" ? output : source_dir) = argv[++i];
        } else if (a.size() > 1 && a[0] == '-') {
            log_line_for("package build", std::string("unknown option or missing value '") + argv[i] + "'");
            return 2;
        } else if (manifest.empty()) {
            manifest = argv[i];
        } else {
            log_line_for("package build", std::string("more than one manifest ('") + argv[i] + "')");
            return 2;
        }
    }
    if (manifest.empty() || output.empty()) {
        log_line_for("package build", "needs a MANIFEST and -o FILE");
        package_usage(stderr);
        return 2;
    }
    PackageContents contents;
    std::vector<uint8_t> bytes;
    std::string error;
    // The || keeps build_package from running on contents that failed to load, and both calls
    // report through the same error string. An empty source_dir tells the loader to use the
    // manifest's own folder.
    if (!load_package_manifest(manifest, source_dir, contents, error) || !build_package(contents, bytes, error)) {
        log_line_for("package build", error);
        return 1;
    }
    // The package is complete in memory before the output is touched, so a bad manifest or a
    // failed build leaves an existing output file as it was.
    if (Status written = write_file_atomic(output, bytes.data(), bytes.size()); !written) {
        log_line_for("package build", written.message());
        return 1;
    }
    return 0;
}

int dump(int argc, char** argv) {
    if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
        package_usage(stdout);
        return 0;
    }
    if (argc != 2) {
        log_line_for("package dump", "needs exactly one package file");
        return 2;
    }
    std::vector<uint8_t> file;
    if (!read_game_file(argv[1], file)) {
        log_line_for("package dump", std::string(argv[1]) + ": cannot be read");
        return 1;
    }
    std::string listing, error;
    bool ok = dump_package(file, argv[1], listing, error);
    // The listing is printed before ok is looked at: for a damaged package it holds the fields
    // read so far, and the message that follows names the one that stopped it.
    std::fputs(listing.c_str(), stdout);
    if (!ok) {
        log_line_for("package dump", error);
        return 1;
    }
    return 0;
}

}  // namespace

// argc is tested first because argv[1] is only there to compare when argc is at least 2. A missing
// action is an error, with the usage on stderr and status 2, while a request for help prints the
// same text to stdout and returns 0.
int cmd_package(int argc, char** argv) {
    if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
        package_usage(argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    if (!std::strcmp(argv[1], "build")) return build(argc - 1, argv + 1);
    if (!std::strcmp(argv[1], "dump")) return dump(argc - 1, argv + 1);
    log_line_for("package", std::string("unknown action '") + argv[1] + "' (build or dump)");
    return 2;
}

}  // namespace q::tool
