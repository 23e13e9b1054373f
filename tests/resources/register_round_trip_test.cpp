// Every value that qtool register accepts reads back from the file it writes as
// the same value; a value that cannot be stored is refused with a message and
// leaves the file alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/registry_store.h"
#include "common/temp_dir.h"
#include "tools/commands.h"

namespace q {
namespace {

int run(std::vector<std::string> args) {
    args.insert(args.begin(), "register");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return tool::cmd_register(int(argv.size()), argv.data());
}

TEST(RegisterRoundTrip, EveryAcceptedValueReadsBackUnchanged) {
    const char* texts[] = {
        "/media/cd", "D:\\", "\\\\server\\share\\", "C:\\Program Files\\\"Game\"\\", "with \"quotes\"",
        " leading and trailing ", "\ttab", "semi;colon", "=equals=", "[brackets]", "@", "ゲーム/ディスク",
        "ends with a backslash\\", "\"", "\\", "", "carriage\rreturn", "dword:00000001",
    };
    const char* products[] = {"Demo", "体験版", "My\\Game", "A]B", "semi;colon", " leading", "x=\"y\""};
    for (const char* product : products) {
        for (const char* text : texts) {
            test::TempDir dir;
            const std::string reg = dir / "registry.reg";
            ASSERT_EQ(run({"--product", product, "--cd-path", text, "--path", text, "-o", reg}), 0)
                << product << " / " << text;
            RegistryStore back;
            Status status;
            ASSERT_TRUE((status = back.load(reg))) << product << " / " << text << ": " << status.message();
            const std::string key = hkcu_key(std::string("Software\\Studio Quelon\\") + product);
            EXPECT_EQ(back.get_string(key, "CDPath"), text) << product;
            EXPECT_EQ(back.get_string(key, "Path"), text) << product;
            // Registering again over the file keeps it as it was.
            ASSERT_EQ(run({"--product", product, "--cd-path", text, "--path", text, "-o", reg}), 0);
            RegistryStore again;
            ASSERT_TRUE((status = again.load(reg))) << status.message();
            EXPECT_EQ(again.to_text(), back.to_text());
        }
    }
}

TEST(RegisterRoundTrip, ValuesThatCannotBeStoredAreRefused) {
    struct Case {
        std::vector<std::string> args;
    } cases[] = {
        {{"--product", "Demo", "--cd-path", "a\nb"}},
        {{"--product", "Demo", "--cd-path", "/cd", "--path", "line\n"}},
        {{"--product", "Two\nLines", "--cd-path", "/cd"}},
        {{"--product", "Trailing ", "--cd-path", "/cd"}},
    };
    for (Case& c : cases) {
        test::TempDir dir;
        const std::string reg = dir / "registry.reg";
        dir.write("registry.reg", "REGEDIT4\n\n[HKEY_CURRENT_USER\\Other]\n\"A\"=\"kept\"\n");
        c.args.push_back("-o");
        c.args.push_back(reg);
        testing::internal::CaptureStderr();
        EXPECT_EQ(run(c.args), 1) << c.args[1] << " " << c.args[3];
        std::string said = testing::internal::GetCapturedStderr();
        // The line starts with the running program's name: qtool, or this test program here.
        EXPECT_NE(said.find(" register: " + reg + ": cannot write"), std::string::npos) << said;
        EXPECT_EQ(test::read_text(reg), "REGEDIT4\n\n[HKEY_CURRENT_USER\\Other]\n\"A\"=\"kept\"\n");
    }
}

}  // namespace
}  // namespace q
