// What the registry file writer puts down, the reader reads back as the same
// store; what the reader accepts, the writer can put down again.
#include <gtest/gtest.h>

#include <string>

#include "common/registry_store.h"
#include "common/temp_dir.h"

namespace q {
namespace {

const char* const kKey = "HKEY_CURRENT_USER\\Software\\Studio Quelon\\Demo";

TEST(RegistryAgreement, KeyLinesThatParseAreWrittenBackAsTheSameKey) {
    // Blanks, carriage returns and backslashes at the ends of a key line used to
    // leave a name that, written back, read as another one or as none.
    const char* lines[] = {
        "[\r\\]\n",   // nothing left: refused as an empty name
        "[K \\]\n",   // "K"
        "[K\\ ]\n",   // "K"
        "[K\\\t\\]\n",  // "K"
        "[ -K]\n",    // a deletion written with a blank
        "[\rK]\n",    // a leading carriage return is part of the name
        "[K]X]\n",
    };
    for (const char* line : lines) {
        RegistryStore first;
        Status status;
        if (!(status = first.parse(std::string("REGEDIT4\n") + line, "r.reg"))) continue;
        ASSERT_TRUE((status = first.check_writable())) << line << ": " << status.message();
        RegistryStore second;
        ASSERT_TRUE((status = second.parse(first.to_text(), "again.reg"))) << line << ": " << status.message();
        EXPECT_EQ(second.to_text(), first.to_text()) << line;
    }
    RegistryStore reg;
    Status status;
    EXPECT_FALSE((status = reg.parse("REGEDIT4\n[\r\\]\n", "r.reg")));
    EXPECT_EQ(status.message(), "r.reg:2: empty key name");
    EXPECT_FALSE((status = reg.parse("REGEDIT4\n[ -K]\n", "r.reg")));
    EXPECT_EQ(status.message(), "r.reg:2: deleting keys is not supported");
}

TEST(RegistryAgreement, WhatCannotBeRepresentedIsRefusedAndNothingIsWritten) {
    struct Case {
        const char* key;
        const char* name;
        const char* text;
        const char* problem;
    } cases[] = {
        {kKey, "CDPath", "a\nb", "cannot write value \"CDPath\" of [" /* key */},
        {kKey, "Two\nLines", "x", "cannot write value \"Two\nLines\" of ["},
        {"HKEY_CURRENT_USER\\A\nB", "V", "x", "cannot write [HKEY_CURRENT_USER\\A\nB]: a key name cannot hold a line break"},
        {"HKEY_CURRENT_USER\\Trailing ", "V", "x", "cannot write [HKEY_CURRENT_USER\\Trailing ]: a key name cannot start"},
        {" HKEY_CURRENT_USER\\Leading", "V", "x", "cannot write [ HKEY_CURRENT_USER\\Leading]: a key name cannot start"},
        {"-HKEY_CURRENT_USER", "V", "x", "cannot write [-HKEY_CURRENT_USER]: a key name cannot start with '-'"},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        RegistryStore reg;
        reg.set_string(c.key, c.name, c.text);
        Status status;
        EXPECT_FALSE((status = reg.save(dir / "r.reg"))) << c.key;
        EXPECT_NE(status.message().find(c.problem), std::string::npos) << status.message();
        EXPECT_EQ(status.message().rfind(dir / "r.reg: ", 0), 0u) << status.message();
        EXPECT_FALSE(std::ifstream(dir / "r.reg").good()) << "nothing is written: " << c.key;
    }
}

}  // namespace
}  // namespace q
