// --version on every program: the version and the revision it was built from.
#include <gtest/gtest.h>

#include <regex>

#include "support/run_program.h"

namespace q {
namespace {

TEST(ProgramVersion, EveryProgramPrintsItsVersionAndRevision) {
    for (const char* program : {"quelon34", "update", "qtool"}) {
        test::ProgramRun run;
        run.program = test::program_path(program);
        run.args = {"--version"};
        test::ProgramResult r = test::run_program(run);
        EXPECT_EQ(r.status, 0) << program << ": " << r.err;
        std::regex line(std::string(program) + R"( \d+\.\d+\.\d+ \(revision [0-9a-z-]+\)\n)");
        EXPECT_TRUE(std::regex_match(r.out, line)) << program << ": " << r.out;
    }
}

}  // namespace
}  // namespace q
