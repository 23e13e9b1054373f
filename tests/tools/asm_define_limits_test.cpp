// Definitions that grow without end are stopped at a bound and named where they
// were made, instead of filling the memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tools/scenario_assembler.h"

namespace q::tool {
namespace {

TEST(AsmDefineLimits, ExpansionIsBoundedInTokensAndBytes) {
    const std::string long_text(200000, 'a');
    struct Case {
        std::string source;
        const char* error;  // the whole first error
    } cases[] = {
        // Eleven copies of itself, eight levels deep: 11^8 tokens unbounded.
        {".define A A A A A A A A A A A A\n    result A\n",
         "e.qs:1:9: the definition 'A' expands past 65536 tokens (used at line 2, column 12)"},
        // Two definitions feeding each other; the one that crosses the bound is named.
        {".define B C C C C C C C C\n.define C B B B B B B B B\n\n  set B\n",
         "e.qs:2:9: the definition 'C' expands past 65536 tokens (used at line 4, column 7)"},
        // Few tokens, many bytes.
        {".define S \"" + long_text + "\"\n.define T S S S S S S S S\n    text T\n",
         "e.qs:1:9: the definition 'S' expands past 1048576 bytes (used at line 3, column 10)"},
    };
    for (const Case& c : cases) {
        AsmResult r = assemble_scenario(c.source, "e.qs", {});
        ASSERT_FALSE(r.errors.empty()) << c.source.substr(0, 60);
        EXPECT_EQ(r.errors[0], c.error);
        EXPECT_TRUE(r.bytes.empty());
    }
}

TEST(AsmDefineLimits, DefinitionsWithinTheBoundStillExpand) {
    // A definition used twice at each of seven levels: 255 tokens, well within.
    AsmResult r = assemble_scenario(".define ONE 1\n.define TWO ONE\n    wait TWO\n    end\n", "e.qs", {});
    ASSERT_TRUE(r.errors.empty()) << r.errors[0];
    AsmResult nested = assemble_scenario(
        ".define A 1, 1\n.define B A, A\n.define C B, B\n.define D C, C\n.define E D, D\n"
        ".define F E, E\n.define G F, F\n    bytes G\n    end\n",
        "e.qs", {});
    ASSERT_TRUE(nested.errors.empty()) << nested.errors[0];
    ASSERT_GE(nested.bytes.size(), 2u + 128u);
    EXPECT_EQ(std::count(nested.bytes.begin() + 2, nested.bytes.begin() + 130, 1), 128);  // after the header
}

}  // namespace
}  // namespace q::tool
