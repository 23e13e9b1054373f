// Script commands a second through the whole headless engine, as a player's
// scenario runs them: the built quelon34 runs a game made of the demo's data and
// a scenario of additions, conditions and jumps (three commands a turn of its
// loop) that ends the game when done. The reference, timed alternately with it
// in the same run, is the same game whose loop turns only a thousand times:
// start-up and shut-down, which the difference of the medians takes out.
//   bench_engine_throughput [BUILD_DIR] [MILLION_COMMANDS] [RUNS]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/scenario_assembler.h"

namespace {

namespace fs = std::filesystem;

std::string scenario(uint64_t turns) {
    return "    result V[1]\n"
           "    set 0\n"
           "loop:\n"
           "    add 1\n"
           "    if V[1] < " + std::to_string(turns) + " else done\n"
           "    jump loop\n"
           "done:\n"
           "    end\n";
}

// ROOT/0 with the demo's game data and the assembled scenario; false with a message.
bool make_game(const fs::path& build, const fs::path& root, uint64_t turns) {
    std::error_code ec;
    fs::create_directories(root / "0/TXT", ec);
    fs::create_directories(root / "CD", ec);
    const fs::path demo = build / "demo/install";
    for (const char* name : {"QUELON34.DAT", "QUELON34.MCG"})
        fs::copy_file(demo / "0" / name, root / "0" / name, fs::copy_options::overwrite_existing, ec);
    fs::copy_file(demo / "registry.reg", root / "registry.reg", fs::copy_options::overwrite_existing, ec);
    if (ec) {
        std::fprintf(stderr, "%s: cannot copy the demo's files (build the demo): %s\n", demo.c_str(),
                     ec.message().c_str());
        return false;
    }
    q::tool::AsmResult r = q::tool::assemble_scenario(scenario(turns), "throughput.qs", {});
    if (!r.errors.empty()) {
        std::fprintf(stderr, "%s\n", r.errors.front().c_str());
        return false;
    }
    std::ofstream out(root / "0/TXT/SEEN0000.TXT", std::ios::binary);
    out.write(reinterpret_cast<const char*>(r.bytes.data()), std::streamsize(r.bytes.size()));
    return bool(out);
}

// Seconds of one headless run of the game at ROOT; negative when it failed.
double run_seconds(const fs::path& engine, const fs::path& root) {
    std::string command = "'" + engine.string() + "' --headless --game '" + (root / "0").string() +
                          "' --registry '" + (root / "registry.reg").string() +
                          "' --max-ticks 4000000000 >/dev/null 2>&1";
    auto t0 = std::chrono::steady_clock::now();
    int status = std::system(command.c_str());
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return status == 0 ? s : -1.0;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help")) {
        std::printf("usage: bench_engine_throughput [BUILD_DIR] [MILLION_COMMANDS] [RUNS]\n"
                    "Times the headless engine on a scenario of MILLION_COMMANDS (default 30) million\n"
                    "commands against the same game turning its loop a thousand times, RUNS (default 3)\n"
                    "times each, alternately, and prints commands a second from the medians.\n");
        return 0;
    }
    const fs::path build = argc > 1 ? fs::path(argv[1]) : fs::path(QUELON_BINARY_DIR);
    const double millions = argc > 2 ? std::atof(argv[2]) : 30.0;
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    const uint64_t turns = std::max<uint64_t>(1000, uint64_t(millions * 1e6 / 3));
    const uint64_t commands = 3 * turns;  // add, if, jump each turn
    const fs::path engine = build / "bin/quelon34";
    const fs::path root = fs::temp_directory_path() / ("quelon34-throughput-" + std::to_string(::getpid()));
    if (!make_game(build, root / "long", turns) || !make_game(build, root / "short", 1000)) return 1;

    std::vector<double> full, reference;
    for (int i = 0; i < runs; ++i) {
        double f = run_seconds(engine, root / "long");
        double r = run_seconds(engine, root / "short");
        if (f < 0 || r < 0) {
            std::fprintf(stderr, "%s: a headless run failed\n", engine.c_str());
            fs::remove_all(root);
            return 1;
        }
        full.push_back(f);
        reference.push_back(r);
    }
    fs::remove_all(root);
    const double scenario_s = median(full), startup_s = median(reference);
    const double rate = double(commands - 3000) / std::max(1e-9, scenario_s - startup_s);
    std::printf("scenario: %.1f M commands in %.3f s (median of %d), start-up and shut-down %.3f s\n",
                double(commands) / 1e6, scenario_s, runs, startup_s);
    std::printf("script throughput: %.2f M commands a second (goal: at least 6)\n", rate / 1e6);
    return 0;
}
