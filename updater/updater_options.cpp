/*
 * Turns the command line into an UpdaterOptions value in one left-to-right pass, and prints the
 * help text. The pass stops at the first argument it cannot accept; the rule that ties two options
 * together is checked only after the loop.
 */
#include "updater/updater_options.h"

#include <string_view>

namespace q {

Result<UpdaterOptions> parse_updater_options(int argc, char** argv) {
    UpdaterOptions out;
    // package_path starts with a default name, so its content cannot tell whether a package was
    // named; this flag does.
    bool have_path = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--version") {
            out.version = true;
        } else if (a == "--headless") {
            out.headless = true;
        } else if (a == "--cancel") {
            out.cancel = true;
        } else if (a == "--registry") {
            // The next argument is taken whatever it looks like: "--registry --help" names a file
            // "--help" and does not ask for help. If the option is repeated, the last file wins.
            if (i + 1 >= argc) return Error{"--registry needs a file name"};
            out.registry = argv[++i];
        } else if (a.size() > 1 && a[0] == '-') {
            return Error{"unknown option '" + std::string(a) + "'"};
        } else if (have_path) {
            return Error{"only one package file may be named (got '" + out.package_path + "' and '" + std::string(a) +
                         "')"};
        } else {
            out.package_path = std::string(a);
            have_path = true;
        }
    }
    // Checked after the loop so that order does not matter: "--cancel --headless" passes as well
    // as "--headless --cancel".
    if (out.cancel && !out.headless) return Error{"--cancel is for --headless runs"};
    return out;
}

void print_updater_help(std::FILE* out) {
    // The text is itself the format string and has no arguments, so a literal percent sign added
    // here must be doubled. The exit statuses listed must stay in step with UpdaterExit, and the
    // default package name with UpdaterOptions.
    std::fprintf(out,
                 "usage: update [--headless [--cancel]] [--registry FILE] [PACKAGE]\n"
                 "\n"
                 "Applies an update package to the installed game. The package is read from\n"
                 "PACKAGE, by default \"update.exe\" in the current directory, from offset 61440.\n"
                 "The window shows the package's picture and texts; \"実行\" replaces every file\n"
                 "of the package that exists below the install directory, keeping a backup\n"
                 "until the new file is checked.\n"
                 "\n"
                 "The install directory is the string value \"Path\" of the key\n"
                 "HKEY_CURRENT_USER\\Software\\<vendor>\\<product> named by the package, read from\n"
                 "the registry file given by --registry FILE, else $QUELON34_REGISTRY, else\n"
                 "$XDG_CONFIG_HOME/quelon34/registry.reg (~/.config/quelon34/registry.reg).\n"
                 "A relative \"Path\" is taken relative to the registry file's folder.\n"
                 "\n"
                 "Options:\n"
                 "  --headless       no window: print the title (\"title: ...\"), the text line\n"
                 "                   (\"text: ...\") and every message box (\"Quelon_Update: ...\")\n"
                 "                   on standard output, and press \"実行\"\n"
                 "  --cancel         with --headless, press \"キャンセル\" instead\n"
                 "  --registry FILE  the registry file (REGEDIT4 text)\n"
                 "  --version        the version and the revision it was built from\n"
                 "  --help           this text\n"
                 "\n"
                 "Exit status: 0 when the update completed, 1 when the package could not be\n"
                 "read or an entry failed, 2 on a bad command line, 3 when cancelled or the\n"
                 "game is not installed, 4 when another copy is running (with --headless; the\n"
                 "window mode leaves silently with 0).\n");
}

}  // namespace q
