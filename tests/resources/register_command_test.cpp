/*
 * Runs the register command inside the test program and loads the registry file it writes to check
 * the result. The tests cover merging into an existing file, taking the product key from an option
 * or from a game data file, and the exit status: 0 for success or help, 2 for bad arguments, 1 for
 * a file that cannot be used.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/registry_store.h"
#include "common/temp_dir.h"
#include "engine/resources/game_data_file.h"
#include "resources/game_data_fixture.h"
#include "tools/commands.h"

namespace q {
namespace {

// Puts the command's name in front as argv[0] and returns the exit status. The pointers are taken
// after the insert, which may move the strings, and stay valid because args lives until the call
// returns. No null pointer ends the array, so the command must go by the count.
int run(std::vector<std::string> args) {
    args.insert(args.begin(), "register");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return tool::cmd_register(int(argv.size()), argv.data());
}

const char* const kKey = "HKEY_CURRENT_USER\\Software\\Studio Quelon\\MyGame";

TEST(RegisterCommand, WritesTheInstallersValuesAndKeepsOtherKeys) {
    test::TempDir dir;
    const std::string reg = dir / "registry.reg";
    RegistryStore before;
    before.set_string("HKEY_CURRENT_USER\\Software\\Studio Quelon\\Other", "CDPath", "/other");
    before.set_dword(kKey, "Install GAME3", 1);  // replaced: disc 3 is not listed this time
    before.set_string(kKey, "Extra", "kept");
    ASSERT_TRUE(before.save(reg));

    ASSERT_EQ(run({"--product", "MyGame", "--cd-path", "/media/cd", "--install-koe", "1", "--install-game", "1,4",
                   "--path", "/games/my", "-o", reg}),
              0);
    RegistryStore after;
    ASSERT_TRUE(after.load(reg));
    EXPECT_EQ(after.get_string(kKey, "CDPath"), "/media/cd");
    EXPECT_EQ(after.get_dword(kKey, "Install KOE"), 1u);
    // Entry n - 1 belongs to disc n. Discs left out of the list are written as 0, which is how the
    // earlier 1 for disc 3 is cleared.
    const uint32_t games[] = {1, 0, 0, 1};
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(after.get_dword(kKey, "Install GAME" + std::to_string(n)), games[n - 1]) << n;
    EXPECT_EQ(after.get_string(kKey, "Path"), "/games/my");
    EXPECT_EQ(after.get_string(kKey, "Extra"), "kept");
    EXPECT_EQ(after.get_string("HKEY_CURRENT_USER\\Software\\Studio Quelon\\Other", "CDPath"), "/other");
}

TEST(RegisterCommand, RepeatedInstallGameListsAddUp) {
    test::TempDir dir;
    const std::string reg = dir / "registry.reg";
    ASSERT_EQ(run({"--product", "MyGame", "--cd-path", "CD", "--install-game", "1", "--install-game", "3,4", "-o", reg}),
              0);
    RegistryStore after;
    ASSERT_TRUE(after.load(reg));
    // The second list adds discs 3 and 4 to disc 1 instead of replacing it; disc 2 appears in
    // neither and gets 0.
    const uint32_t games[] = {1, 0, 1, 1};
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(after.get_dword(kKey, "Install GAME" + std::to_string(n)), games[n - 1]) << n;
}

TEST(RegisterCommand, TakesTheProductKeyFromAGameDataFile) {
    test::TempDir dir;
    GameDataFile f = test::golden_sections();
    f.product_key = "My\\\\Game";  // the engine reads "My\Game"
    std::vector<uint8_t> bytes;
    write_game_data_file(f, bytes);
    dir.write("QUELON34.DAT", std::string(bytes.begin(), bytes.end()));
    // The folder "new" does not exist, so the command has to create it before writing.
    const std::string reg = dir / "new/registry.reg";
    ASSERT_EQ(run({"--dat", dir / "QUELON34.DAT", "--cd-path", "CD", "-o", reg}), 0);
    RegistryStore after;
    ASSERT_TRUE(after.load(reg));
    const std::string key = "HKEY_CURRENT_USER\\Software\\Studio Quelon\\My\\Game";
    EXPECT_EQ(after.get_string(key, "CDPath"), "CD");
    // Numbers that were not given are stored as 0, whereas a Path that was not given is left out
    // altogether.
    EXPECT_EQ(after.get_dword(key, "Install KOE"), 0u);
    EXPECT_EQ(after.get_dword(key, "Install GAME1"), 0u);
    EXPECT_FALSE(after.get_string(key, "Path"));
}

TEST(RegisterCommand, RejectsBadArguments) {
    test::TempDir dir;
    const std::string reg = dir / "r.reg";
    struct Case { std::vector<std::string> args; int status; };
    // Disc 5 is past the last value, Install GAME4, and "1,,2" is refused for its empty item. The
    // last case has valid arguments but an absent data file, hence 1 and not 2.
    const Case cases[] = {
        {{"--help"}, 0},
        {{"--product", "G", "--cd-path", "/cd"}, 2},                                   // no -o
        {{"--cd-path", "/cd", "-o", reg}, 2},                                         // no product
        {{"--product", "G", "--dat", "x", "--cd-path", "/cd", "-o", reg}, 2},         // both
        {{"--product", "G", "--cd-path", "/cd", "--install-koe", "2", "-o", reg}, 2},
        {{"--product", "G", "--cd-path", "/cd", "--install-game", "5", "-o", reg}, 2},
        {{"--product", "G", "--cd-path", "/cd", "--install-game", "1,,2", "-o", reg}, 2},
        {{"--product", "G", "--cd-path", "/cd", "--bogus", "-o", reg}, 2},
        {{"--dat", dir / "absent.dat", "--cd-path", "/cd", "-o", reg}, 1},
    };
    for (const Case& tc : cases) EXPECT_EQ(run(tc.args), tc.status) << tc.args[0] << " " << tc.args.size();
    // An existing file is merged into, so it must parse first; on failure its bytes stay as they
    // were.
    dir.write("bad.reg", "not a registry file\n");
    EXPECT_EQ(run({"--product", "G", "--cd-path", "/cd", "-o", dir / "bad.reg"}), 1);
    EXPECT_EQ(test::read_text(dir / "bad.reg"), "not a registry file\n") << "a file that does not parse is left alone";
}

}  // namespace
}  // namespace q
