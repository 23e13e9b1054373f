// docs/scenario_language.md: its command tables are what `qtool asm
// --reference` prints from the catalogue, and every worked example in it
// assembles and runs headless to its end on the demo's files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "support/run_program.h"

namespace q {
namespace {

namespace fs = std::filesystem;

std::string reference_page() { return test::read_text(fs::path(test::source_dir()) / "docs/scenario_language.md"); }

test::ProgramResult run(const std::string& program, std::vector<std::string> args) {
    // The program's name becomes a built binary's path here, so the tests run the real executables
    // and judge them by exit status and output.
    test::ProgramRun r;
    r.program = test::program_path(program);
    r.args = std::move(args);
    return test::run_program(r);
}

TEST(LanguageReference, TheCommandTablesAreWhatTheCatalogueGives) {
    const std::string page = reference_page();
    const std::string heading = "\n## Command tables\n\n";
    // The page is compared from just past this heading to its very end, so the tables have to stay
    // the last section: any text added after them would fail the test.
    const size_t at = page.find(heading);
    ASSERT_NE(at, std::string::npos);
    test::ProgramResult ref = run("qtool", {"asm", "--reference"});
    ASSERT_EQ(ref.status, 0) << ref.err;
    EXPECT_EQ(page.substr(at + heading.size()), ref.out)
        << "docs/scenario_language.md is behind the catalogue: put `qtool asm --reference` under its last heading";
}

struct Example {
    std::string name, source;
};

std::vector<Example> examples_of(const std::string& page) {
    std::vector<Example> out;
    const std::string open = "```qs\n# example: ";
    for (size_t at = page.find(open); at != std::string::npos; at = page.find(open, at + 1)) {
        // The opening fence and its newline are 6 characters, so the body starts at the "#
        // example:" line and keeps it as a comment in the source. With a fence at 100, body is 106
        // and the name starts at 117, since the whole opening is 17 long. The newline before the
        // closing fence is kept, so the source ends with a full line.
        const size_t body = at + 6, end = page.find("\n```", body);
        const size_t name_end = page.find('\n', body);
        out.push_back({page.substr(at + open.size(), name_end - at - open.size()), page.substr(body, end + 1 - body)});
    }
    return out;
}

TEST(LanguageReference, EveryGroupHasAWorkedExampleThatRunsToItsEnd) {
    const std::vector<Example> examples = examples_of(reference_page());
    std::set<std::string> names;
    for (const Example& e : examples) names.insert(e.name);
    for (const char* group : {"text", "variables", "flow", "choices", "pictures", "motion", "3d", "snow", "frames",
                              "sound", "save", "movies", "fields", "system"})
        EXPECT_TRUE(names.count(group)) << "no worked example for " << group;

    const fs::path root = test::fresh_temp_dir("examples");
    // The examples overwrite a scenario file, so they work on a copy and leave the built demo as
    // the other tests expect it.
    fs::copy(fs::path(test::binary_dir()) / "demo/install", root / "game", fs::copy_options::recursive);
    {
        std::ofstream events(root / "clicks.txt");
        // Forty clicks, one each half second up to the 20 s limit, so an example that waits for
        // the reader still moves on.
        for (int ms = 500; ms <= 20000; ms += 500) events << ms << " click 320 215\n";  // pages, and a choice's first bar
    }
    for (const Example& e : examples) {
        std::ofstream(root / (e.name + ".qs")) << e.source;
        // Each example is assembled over the same scenario 0, so they have to run one after
        // another.
        const fs::path txt = root / "game/0/TXT/SEEN0000.TXT", dump = root / (e.name + ".json");
        test::ProgramResult built = run("qtool", {"asm", "-o", txt.string(), (root / (e.name + ".qs")).string()});
        // This stops the test, because after a failed assembly the run below could play the
        // previous example's scenario and pass under the wrong name.
        ASSERT_EQ(built.status, 0) << e.name << ": " << built.err;
        test::ProgramResult played =
            run("quelon34", {"--headless", "--game", (root / "game/0").string(), "--registry",
                             (root / "game/registry.reg").string(), "--events", (root / "clicks.txt").string(),
                             "--until", "20000", "--dump", dump.string()});
        EXPECT_EQ(played.status, 0) << e.name << ": " << played.err;
        nlohmann::json d = nlohmann::json::parse(test::read_text(dump));
        EXPECT_EQ(d["exit"], "closed") << e.name << " did not reach its end by 20 s";
        for (const nlohmann::json& c : d["contexts"]) EXPECT_EQ(c["stopped"], false) << e.name << ": " << c.dump();
    }
    fs::remove_all(root);
}

}  // namespace
}  // namespace q
