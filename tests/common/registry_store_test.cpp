/*
 * Checks the registry store from text to memory to file and back. Text goes through parse, or a
 * file through load; values are then read by key and name, and to_text or save puts the store down
 * again. Malformed text must be refused with file name and line number, and must leave no key
 * behind. The last tests cover the choice of the registry file, which depends on environment
 * variables and on which files exist, so a fixture sets both up.
 */
#include "common/registry_store.h"

#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>
#include <chrono>

#include <cstdlib>

#include "common/temp_dir.h"

namespace q {
namespace {

using test::TempDir;

const char* const kKey = "HKEY_CURRENT_USER\\Software\\Studio Quelon\\Demo";

TEST(RegistryStore, ParsesStringsDwordsEscapesAndComments) {
    // The C++ literal doubles the escapes: the file holds "D:\\" with two backslashes, which parse
    // turns into one. The dword is hexadecimal, so 0000000a reads as 10. The value written as @ is
    // the key's default, found under the empty name.
    const char* text =
        "REGEDIT4\r\n"
        "\r\n"
        "; installer output\r\n"
        "[HKEY_CURRENT_USER\\Software\\Studio Quelon\\Demo]\r\n"
        "\"CDPath\"=\"D:\\\\\"\r\n"
        "\"Install KOE\"=dword:0000000a\r\n"
        "\"Title\"=\"体験版 \\\"ﾃﾞﾓ\\\"\"\r\n"
        "@=\"default\"\r\n";
    RegistryStore reg;
    Status status;
    ASSERT_TRUE((status = reg.parse(text, "r.reg"))) << status.message();
    EXPECT_EQ(reg.get_string(kKey, "CDPath"), "D:\\");
    EXPECT_EQ(reg.get_dword(kKey, "Install KOE"), 10u);
    EXPECT_EQ(reg.get_string(kKey, "Title"), "体験版 \"ﾃﾞﾓ\"");
    EXPECT_EQ(reg.get_string(kKey, ""), "default");
}

TEST(RegistryStore, NamesCompareWithoutCase) {
    RegistryStore reg;
    ASSERT_TRUE(reg.parse("REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Studio Quelon\\Demo]\n\"CDPath\"=\"/cd\"\n", "r"));
    EXPECT_EQ(reg.get_string("hkey_current_user\\SOFTWARE\\studio quelon\\demo", "cdpath"), "/cd");
    EXPECT_TRUE(reg.key_exists("HKEY_CURRENT_USER\\software\\Studio Quelon"));  // a parent of a key exists
    // A parent matches only at a backslash: "Studio Quel" is a prefix of the stored text but not a
    // whole part of the path.
    EXPECT_FALSE(reg.key_exists("HKEY_CURRENT_USER\\Software\\Studio Quel"));
    EXPECT_FALSE(reg.get_dword(kKey, "CDPath").has_value());  // wrong type reads as absent
    EXPECT_FALSE(reg.get_string(kKey, "Missing").has_value());
    // Key and value name both differ in case from the next call's, yet the two calls must reach
    // one value, so the second replaces 1 with 2.
    reg.set_dword("hkey_current_user\\software\\studio quelon\\DEMO", "INSTALL game1", 1);
    reg.set_dword(kKey, "Install GAME1", 2);
    EXPECT_EQ(reg.get_dword(kKey, "install game1"), 2u);
    EXPECT_EQ(reg.to_text().find("DEMO"), std::string::npos);  // the first spelling is kept
}

// A registry of many keys reads in time proportional to its size: eight times
// the keys cost about eight times the time, not sixty-four (each line's key is
// found through an index, not by a walk over the keys read so far). The
// ratio is measured in the same run, the best of three, so load cancels out.
TEST(RegistryStore, ManyKeysParseInLinearTime) {
    auto text_of = [](int keys) {
        std::string t = "REGEDIT4\n";
        for (int i = 0; i < keys; ++i)
            t += "[HKEY_CURRENT_USER\\Software\\V\\K" + std::to_string(i) + "]\n\"A\"=\"x\"\n\"B\"=dword:1\n";
        return t;
    };
    auto best_seconds = [](const std::string& text) {
        // A start value far above a real run, so the first run always replaces it.
        double best = 1e9;
        // The thread's own processor time, which other work on a loaded machine
        // does not add to, and the best of several runs.
        auto cpu_seconds = [] {
            timespec t{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
            return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
        };
        for (int run = 0; run < 7; ++run) {
            RegistryStore r;
            const double t0 = cpu_seconds();
            EXPECT_TRUE(r.parse(text, "many.reg"));
            // The clock is read again before the lookup below, so only the parse (and the check
            // around it) is timed.
            best = std::min(best, cpu_seconds() - t0);
            // Shows that the timed parse really stored the values. K7 exists in both the small and
            // the large text.
            EXPECT_EQ(r.get_dword("HKEY_CURRENT_USER\\software\\v\\k7", "b"), 1u);
        }
        return best;
    };
    const double small = best_seconds(text_of(4000)), large = best_seconds(text_of(32000));
    // Linear parsing gives a ratio near 32000 / 4000 = 8, quadratic parsing one near 64. The limit
    // of 24 leaves threefold room for noise and still catches the quadratic case.
    EXPECT_LT(large / small, 24.0) << small << " s for 4,000 keys, " << large << " s for 32,000";
}

TEST(RegistryStore, AcceptsTheVersion5HeaderAndABom) {
    RegistryStore reg;
    Status status;
    // The three bytes EF BB BF are the UTF-8 byte order mark and must not count as part of the
    // header. FFFFFFFF is the largest dword, here in upper-case digits.
    EXPECT_TRUE((status = reg.parse("\xEF\xBB\xBFWindows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\X]\n"
                          "\"A\"=dword:FFFFFFFF\n",
                          "r")))
        << status.message();
    EXPECT_EQ(reg.get_dword("HKEY_CURRENT_USER\\X", "A"), 0xFFFFFFFFu);
}

TEST(RegistryStore, MalformedLinesNameFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"[HKEY_CURRENT_USER\\X]\n", "r.reg:1: expected \"REGEDIT4\""},
        {"REGEDIT4\n\"A\"=\"x\"\n", "r.reg:2: value outside of any [key]"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\X\n", "r.reg:2: a key line must end with ']'"},
        {"REGEDIT4\n[]\n", "r.reg:2: empty key name"},
        {"REGEDIT4\n[-HKEY_CURRENT_USER\\X]\n", "r.reg:2: deleting keys"},
        {"REGEDIT4\n[K]\n\n\"A\"=\"x\n", "r.reg:4: unterminated quoted string"},
        {"REGEDIT4\n[K]\n\"A\"=\"C:\\x\"\n", "r.reg:3: unknown escape"},
        {"REGEDIT4\n[K]\n\"A\"\"x\"\n", "r.reg:3: expected '='"},
        {"REGEDIT4\n[K]\nA=\"x\"\n", "r.reg:3: expected a quoted name"},
        {"REGEDIT4\n[K]\n\"A\"=dword:123456789\n", "r.reg:3: a dword needs 1 to 8"},
        {"REGEDIT4\n[K]\n\"A\"=dword:12g4\n", "r.reg:3: a dword needs 1 to 8"},
        {"REGEDIT4\n[K]\n\"A\"=dword:\n", "r.reg:3: a dword needs 1 to 8"},
        {"REGEDIT4\n[K]\n\"A\"=hex:01,02\n", "r.reg:3: unsupported value type"},
        {"REGEDIT4\n[K]\n\"A\"=-\n", "r.reg:3: deleting values"},
        {"REGEDIT4\n[K]\n\"A\"=\"x\" junk\n", "r.reg:3: unexpected text after the value"},
        {"\xFF\xFER\0E\0", "r.reg:1: UTF-16"},
    };
    for (const Case& c : cases) {
        RegistryStore reg;
        Status status;
        // A char pointer carries no length, so the UTF-16 text ends at its first zero byte and
        // arrives as FF FE 'R'. The byte order mark alone has to be enough to recognise it.
        EXPECT_FALSE((status = reg.parse(c.text, "r.reg"))) << c.text;
        EXPECT_EQ(status.message().rfind(c.error, 0), 0u) << "got: " << status.message();
        // Many of the cases open [K] before the bad line, so a parse that kept what it had read so
        // far would fail here.
        EXPECT_FALSE(reg.key_exists("K"));  // a failed parse leaves nothing behind
    }
}

TEST(RegistryStore, SaveAndLoadRoundTrip) {
    TempDir dir;
    RegistryStore out;
    // A backslash and quotes both need escaping in the file; a writer that missed either would
    // change the text or make it unreadable.
    out.set_string(kKey, "CDPath", "/media/cd\\with \"quotes\"");
    out.set_string(kKey, "Path", "/home/user/ゲーム/");
    // Zero is a stored value, not an absent one: reading it back must give an optional that holds
    // 0.
    out.set_dword(kKey, "Install KOE", 0);
    out.set_dword(kKey, "Install GAME4", 0xDEADBEEF);
    // A key without values must still get its own key line, or it would be lost in the file.
    out.create_key("HKEY_CURRENT_USER\\Software\\Studio Quelon\\Empty");
    Status status;
    const std::string path = dir / "deep/er/registry.reg";  // folders are created
    ASSERT_TRUE((status = out.save(path))) << status.message();

    RegistryStore in;
    ASSERT_TRUE((status = in.load(path))) << status.message();
    EXPECT_EQ(in.get_string(kKey, "CDPath"), "/media/cd\\with \"quotes\"");
    EXPECT_EQ(in.get_string(kKey, "Path"), "/home/user/ゲーム/");
    EXPECT_EQ(in.get_dword(kKey, "Install KOE"), 0u);
    EXPECT_EQ(in.get_dword(kKey, "Install GAME4"), 0xDEADBEEFu);
    EXPECT_TRUE(in.key_exists("HKEY_CURRENT_USER\\Software\\Studio Quelon\\Empty"));
    EXPECT_EQ(in.to_text(), out.to_text());
    // Dwords are written as eight lower-case hex digits.
    EXPECT_NE(in.to_text().find("\"Install GAME4\"=dword:deadbeef\n"), std::string::npos);
}

TEST(RegistryStore, MissingFileIsEmptyButUnreadableIsAnError) {
    TempDir dir;
    RegistryStore reg;
    Status status;
    // A file that does not exist loads successfully as an empty store. A folder under that name is
    // an error, so a caller can tell a first start from a broken path.
    EXPECT_TRUE((status = reg.load(dir / "none.reg")));
    EXPECT_FALSE(reg.key_exists("HKEY_CURRENT_USER"));
    dir.mkdir("folder.reg");
    EXPECT_FALSE((status = reg.load(dir / "folder.reg")));
    EXPECT_NE(status.message().find("folder.reg"), std::string::npos) << status.message();
}

// Gives each lookup test a known environment: SetUp saves both variables before it points
// XDG_CONFIG_HOME into the temporary folder and unsets the other, and TearDown puts them back so
// later tests see the original values.
class RegistryLookup : public ::testing::Test {
protected:
    void SetUp() override {
        keep("QUELON34_REGISTRY", saved_env);
        keep("XDG_CONFIG_HOME", saved_xdg);
        ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        ::unsetenv("QUELON34_REGISTRY");
    }
    void TearDown() override {
        restore("QUELON34_REGISTRY", saved_env);
        restore("XDG_CONFIG_HOME", saved_xdg);
    }
    static void keep(const char* name, std::optional<std::string>& slot) {
        // An unset variable leaves the slot empty, which differs from one set to "". restore
        // relies on this to choose between unsetting and setting.
        if (const char* v = std::getenv(name)) slot = v;
    }
    static void restore(const char* name, const std::optional<std::string>& slot) {
        if (slot) ::setenv(name, slot->c_str(), 1);
        else ::unsetenv(name);
    }
    TempDir dir;
    std::optional<std::string> saved_env, saved_xdg;
};

// The order is option, environment, root, config. The files are created from the last candidate to
// the first, so each new one must win over those already there. Existence counts before rank: with
// only the config file present, it beats the option.
TEST_F(RegistryLookup, FirstExistingCandidateWins) {
    const std::string option = dir / "option.reg", env = dir / "env.reg", root = dir / "root/",
                      config = dir / "config/quelon34/registry.reg";
    ::setenv("QUELON34_REGISTRY", env.c_str(), 1);
    // Nothing exists: the explicit option is where the file will be made.
    EXPECT_EQ(find_registry_file(option, root), option);
    // With no option given and no file present, the environment's path is the one named.
    EXPECT_EQ(find_registry_file("", root), env);
    dir.write("config/quelon34/registry.reg", "REGEDIT4\n");
    EXPECT_EQ(find_registry_file(option, root), config);
    dir.write("root/registry.reg", "REGEDIT4\n");
    EXPECT_EQ(find_registry_file(option, root), root + "registry.reg");
    EXPECT_EQ(find_registry_file(option, dir / "root"), root + "registry.reg");  // root without '/'
    dir.write("env.reg", "REGEDIT4\n");
    EXPECT_EQ(find_registry_file(option, root), env);
    dir.write("option.reg", "REGEDIT4\n");
    EXPECT_EQ(find_registry_file(option, root), option);
}

TEST_F(RegistryLookup, ConfigFolderIsTheLastResort) {
    // The option is empty, the variable is unset and the root holds no registry.reg, so the config
    // path is returned although that file does not exist either.
    EXPECT_EQ(find_registry_file("", dir / "root/"), dir / "config/quelon34/registry.reg");
}

}  // namespace
}  // namespace q
