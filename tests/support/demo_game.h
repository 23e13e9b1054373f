// A small installed game for whole-program tests: the built demo's game data,
// system image and registry file, with SEEN0000.TXT assembled from a source.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/run_program.h"

namespace q::test {

inline std::filesystem::path demo_disc0() { return std::filesystem::path(binary_dir()) / "demo/install/0"; }

// Makes ROOT/0 (with TXT/), ROOT/CD and ROOT/registry.reg; returns ROOT/0.
inline std::filesystem::path make_demo_game(const std::filesystem::path& root, const std::string& source) {
    namespace fs = std::filesystem;
    fs::create_directories(root / "0/TXT");
    fs::create_directories(root / "CD");
    fs::copy_file(demo_disc0() / "QUELON34.DAT", root / "0/QUELON34.DAT");
    fs::copy_file(demo_disc0() / "QUELON34.MCG", root / "0/QUELON34.MCG");
    fs::copy_file(demo_disc0() / "../registry.reg", root / "registry.reg");
    std::ofstream(root / "seen0.qs") << source;
    ProgramRun asm_run;
    asm_run.program = program_path("qtool");
    asm_run.args = {"asm", "-o", (root / "0/TXT/SEEN0000.TXT").string(), (root / "seen0.qs").string()};
    ProgramResult r = run_program(asm_run);
    EXPECT_EQ(r.status, 0) << r.err;
    return root / "0";
}

}  // namespace q::test
