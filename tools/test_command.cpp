// qtool test: runs a game's test cases headless, in parallel, and compares
// what they give with the expected files beside them.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/child_process.h"
#include "common/folders.h"
#include "common/game_path.h"
#include "common/log.h"
#include "common/native_paths.h"
#include "tools/build_sources.h"
#include "tools/commands.h"
#include "tools/options.h"
#include "tools/test_case.h"

namespace q::tool {
namespace {

namespace fs = std::filesystem;

// An explicit --jobs is used as given, up to 64; the limit of 8 holds only for the default that
// run_test works out.
constexpr OptionDef kOptions[] = {
    {"--update", 0, "", "accept what the runs give as the new expected files"},
    {"--engine", 1, "PATH", "the engine to run (default: quelon34 beside qtool)"},
    {"--install", 1, "INSTALL", "the built game (default DIR/install, as qtool build writes it)"},
    {"--jobs", 1, "N", "cases run at once (default: the processors, at most 8)", 1, 64},
};
// run_test takes operands[0] as the game folder without looking at the count, so it relies on the
// least operand count of 1 given here.
constexpr CommandDef kCommand{
    "qtool test DIR [CASE...]",
    "Runs the game's test cases DIR/tests/NAME.events (all of them, or the CASEs\n"
    "named) with the headless engine, several at once, and compares each with\n"
    "the files beside it:\n"
    "  NAME.png     the screenshot at the time of the case's '#! screenshot MS'\n"
    "  NAME.expect  dump fields, one 'PATH = JSON' a line (message.text = \"...\")\n"
    "  NAME.audio   the digest of the sound, for a case with '#! audio'\n"
    "Every case says '#! until MS'. A failing screenshot leaves NAME.new.png (what\n"
    "the run showed) and NAME.diff.png (the differing pixels in red) beside it;\n"
    "a missing screenshot or digest is recorded. Prints a line per case and\n"
    "'N passed, N failed'; the exit status is 1 when a case failed. Needs no\n"
    "display and no sound device.\n",
    kOptions, 1, -1};

// `passed` starts false and is set only at the end of run_case, so a case that returns early
// counts as failed. Problems decide the outcome; notes are only printed.
struct CaseResult {
    std::string name;
    bool passed = false;
    std::vector<std::string> problems, notes;
};

// Filled by run_test before the threads start and only read afterwards, which is why the workers
// share it without a lock.
struct Runner {
    std::string engine;
    fs::path install;
    bool update = false;
};

// The last lines of a run's standard error, for a run that failed.
std::string tail_of(const fs::path& file) {
    std::vector<uint8_t> bytes;
    (void)read_game_file(file.string(), bytes);
    // Trailing newlines are dropped first, or they would count among the four lines.
    std::string text(bytes.begin(), bytes.end());
    while (!text.empty() && text.back() == '\n') text.pop_back();
    size_t from = text.size();
    // Each pass steps back to the previous newline. In "a\nb\nc\nd\ne" `from` goes 9, 7, 5, 3, 1,
    // and the text after position 1 is the last four lines. With fewer than four newlines the
    // search ends at npos and the whole text is given.
    for (int lines = 0; lines < 4 && from != std::string::npos && from > 0; ++lines) from = text.rfind('\n', from - 1);
    return from == std::string::npos ? text : text.substr(from + 1);
}

// Called from several threads at once: it writes only to its own result and its own temporary
// folder, and reports a failure as a problem of the case, so the other cases go on.
CaseResult run_case(const Runner& r, const fs::path& events) {
    CaseResult out;
    // Set before the events file is read, so that a case whose "#!" lines are wrong is still
    // printed under its name.
    out.name = events.stem().string();
    Result<TestCase> c = read_test_case(events);
    if (!c) {
        out.problems.push_back(c.message());
        return out;
    }
    Result<std::string> work = create_temp_folder("qtool-test");
    if (!work) {
        out.problems.push_back(work.message());
        return out;
    }
    const fs::path dir = *work;
    // The order follows the fields of CaseOutputs: screenshot, dump, audio.
    CaseOutputs got{dir / "screenshot.png", dir / "dump.json", dir / "audio.wav"};
    ChildRun run;
    run.program = r.engine;
    run.args = {"--headless", "--game", (r.install / "0").string(), "--registry", (r.install / "registry.reg").string(),
                "--events", c->input.string(), "--until", std::to_string(c->until_ms), "--dump", got.dump.string()};
    // The time and the path go as one argument, "1500:PATH" for a screenshot at 1500 ms; -1 means
    // that the case asks for none.
    if (c->screenshot_ms >= 0)
        run.args.insert(run.args.end(), {"--screenshot", std::to_string(c->screenshot_ms) + ":" + got.screenshot.string()});
    if (c->audio) run.args.insert(run.args.end(), {"--audio", got.audio.string()});
    run.err_file = (dir / "stderr.txt").string();
    // Only a run that ended with status 0 is compared. With --update this also keeps the output of
    // a failed run from being recorded as expected.
    Result<int> status = run_child(run);
    if (!status) out.problems.push_back(status.message());
    else if (*status != 0)
        out.problems.push_back("the engine ended with status " + std::to_string(*status) + ": " +
                               tail_of(dir / "stderr.txt"));
    else check_case(*c, got, r.update, out.problems, out.notes);
    // Must come after check_case and tail_of, which read files in this folder.
    remove_tree(dir.string());
    out.passed = out.problems.empty();
    return out;
}

// The cases to run: every tests/*.events, or those named.
Result<std::vector<fs::path>> chosen_cases(const fs::path& tests, const std::vector<std::string>& names) {
    std::vector<fs::path> all = sorted_files(tests, ".events");
    if (names.empty()) {
        if (all.empty()) return error_at(tests.string(), "holds no test cases (NAME.events)");
        return all;
    }
    std::vector<fs::path> out;
    for (const std::string& n : names) {
        // Only the stem counts, so "intro", "intro.events" and "tests/intro.events" choose the
        // same case. The first unknown name ends the command before anything runs; a name given
        // twice runs twice.
        const std::string stem = fs::path(n).stem().string();
        auto it = std::find_if(all.begin(), all.end(), [&](const fs::path& p) { return p.stem() == stem; });
        if (it == all.end()) return error_at((tests / (stem + ".events")).string(), "no such test case");
        out.push_back(*it);
    }
    return out;
}

int run_test(const ParsedOptions& p) {
    const fs::path dir = p.operands[0];
    Runner r;
    r.update = p.has("--update");
    r.install = p.has_text("--install") ? fs::path(p.values("--install")[0]) : dir / "install";
    r.engine = p.has_text("--engine") ? p.values("--engine")[0]
                                      : (fs::path(folder_part(running_program_file(nullptr))) / "quelon34").string();
    // Checked once here, as is the engine below, so that a missing build gives one message instead
    // of a failure for each case.
    if (!fs::is_regular_file(r.install / "0" / "QUELON34.DAT")) {
        log_line_for("test", (r.install / "0").string() + ": no built game here (run qtool build " + dir.string() + ")");
        return 1;
    }
    if (!fs::is_regular_file(r.engine)) {
        log_line_for("test", r.engine + ": the engine is not there (give --engine PATH)");
        return 1;
    }
    Result<std::vector<fs::path>> cases =
        chosen_cases(dir / "tests", std::vector<std::string>(p.operands.begin() + 1, p.operands.end()));
    if (!cases) {
        log_line_for("test", cases.message());
        return 1;
    }
    // hardware_concurrency may return 0 when the count is unknown; the clamp makes that 1, and
    // turns 16 into 8.
    const unsigned jobs = p.has("--jobs") ? unsigned(p.number("--jobs"))
                                          : std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    // Sized in full before the threads start: each worker writes only the elements whose index it
    // drew, and the vector never moves, so the results need no lock.
    std::vector<CaseResult> results(cases->size());
    std::atomic<size_t> next{0};
    std::mutex print;
    auto worker = [&] {
        // The atomic increment hands out each index once. With 3 cases and 2 threads, 0 and 1 go
        // out first, and the thread that is done sooner takes 2; a thread that draws 3 or more
        // stops.
        for (size_t i = next++; i < cases->size(); i = next++) {
            results[i] = run_case(r, (*cases)[i]);
            // Held only for printing, so the runs stay parallel while a case's line and its
            // details stay together. Cases appear in the order they finish.
            std::lock_guard<std::mutex> lock(print);
            std::printf("%s  %s\n", results[i].passed ? "ok  " : "FAIL", results[i].name.c_str());
            for (const std::string& s : results[i].problems) std::printf("      %s\n", s.c_str());
            for (const std::string& s : results[i].notes) std::printf("      %s\n", s.c_str());
            std::fflush(stdout);
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < std::min<size_t>(jobs, cases->size()); ++t) threads.emplace_back(worker);
    // The workers use locals of this function by reference, and the results are complete only
    // after the last join.
    for (std::thread& t : threads) t.join();
    const size_t passed = size_t(std::count_if(results.begin(), results.end(), [](const CaseResult& c) { return c.passed; }));
    std::printf("%zu passed, %zu failed\n", passed, results.size() - passed);
    return passed == results.size() ? 0 : 1;
}

}  // namespace

int cmd_test(int argc, char** argv) { return run_command("test", kCommand, argc, argv, run_test); }

}  // namespace q::tool
