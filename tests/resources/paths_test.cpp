/*
 * Checks how the engine works out its directories from a game folder, a disc number and the
 * installer's registry entries, and how the disc commands act on the result. The path functions
 * run on tables of plain cases; the other tests build an InstallFixture, change its discs or
 * registry, and run setup_paths on a real engine. Changes to the fixture's registry count only
 * once save_registry has written them, because setup_paths reads the file. The disc commands
 * follow a successful setup_paths, as they work on the paths and registry it leaves in the engine.
 * Failures show up as recorded message boxes and as the session's close flags.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/resources/base_directory.h"
#include "engine/script/disc_commands.h"
#include "engine/resources/paths.h"
#include "engine/resources/registry_paths.h"
#include "engine/script/engine_resources.h"
#include "engine/engine.h"
#include "resources/install_fixture.h"

namespace q {
namespace {

using test::InstallFixture;
using test::TempDir;

TEST(BaseDirectory, ChosenFromTheGameOptionTheProgramFolderOrTheDemo) {
    TempDir dir;
    dir.write("exe/quelon34.dat", "x");  // any letter case
    // This folder exists but holds no data file, so the last case shows that the choice rests on
    // the file and not on the folder.
    dir.mkdir("bare");
    struct Case { std::string game, exe, expected; };
    // Neither "game" nor "g" is created here, so the first two cases also show that the option is
    // taken without looking for data there. In the second, the double slash collapses and "x/.."
    // cancels out, leaving g/y/.
    const Case cases[] = {
        {dir / "game", dir / "exe/", dir / "game/"},     // --game wins, a trailing '/' is added
        {dir / "g//x/../y/", dir / "exe/", dir / "g/y/"}, // and the path is normalised
        {"", dir / "exe", dir / "exe/"},                 // the program folder holds the game data
        {"", dir / "bare/", dir / "demo/0/"},           // else the bundled demo
    };
    for (const Case& tc : cases) {
        EXPECT_EQ(choose_base_directory(tc.game, tc.exe, dir / "demo/0"), tc.expected) << tc.game << " | " << tc.exe;
    }
}

TEST(BaseDirectory, ParentAndNativeForms) {
    EXPECT_EQ(parent_directory("/e/G/0/"), "/e/G/");
    EXPECT_EQ(parent_directory("/0/"), "/");
    // The root is its own parent, so going up never yields an empty path.
    EXPECT_EQ(parent_directory("/"), "/");
    EXPECT_EQ(native_directory("/e\\G\\0"), "/e/G/0/");
    // An empty path stays empty: adding the usual trailing '/' would turn it into the file system
    // root.
    EXPECT_EQ(native_directory(""), "");
}

TEST(Paths, StartUpDirectoriesAndTheSwitchToDiscTwo) {
    InstallFixture fx;
    fx.write_disc(2, "Disc Two", false);
    ASSERT_TRUE(setup_paths(fx.eng()));
    // This is a reference, so the checks after switch_disc see the values it has changed.
    const Paths& p = fx.eng().res.paths;
    EXPECT_EQ(p.disc, 0);
    EXPECT_EQ(p.base, fx.dir / "G/0/");
    EXPECT_EQ(p.install_root, fx.dir / "G/");
    EXPECT_EQ(p.txt, fx.dir / "G/0/TXT/");
    EXPECT_EQ(p.movie, fx.dir / "G/0/Mov/");
    EXPECT_EQ(p.game_data_file, fx.dir / "G/0/QUELON34.DAT");
    EXPECT_STREQ(fx.eng().res.config.window_title.data(), "Disc Zero");

    switch_disc(fx.eng(), 2);
    EXPECT_EQ(p.disc, 2);
    EXPECT_EQ(p.base, fx.dir / "G/2/");
    // The install root lies one level above the disc folders, so it is the same for G/0/ and G/2/.
    EXPECT_EQ(p.install_root, fx.dir / "G/");
    // The two arrays run in parallel and the loop bound is their length, so a new directory needs
    // an entry in both and a higher bound.
    const std::string dirs[] = {p.cur, p.txt, p.mcg, p.msk, p.mse, p.sav, p.movie};
    const char* names[] = {"CUR/", "TXT/", "MCG/", "MSK/", "MSE/", "SAV/", "Mov/"};
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(dirs[i], fx.dir / "G/2/" + names[i]);
    // Music comes from the CD path in the registry, not from the install folder. The fixture never
    // creates 2/BGM, so the path is formed without the folder being there.
    EXPECT_EQ(p.bgm, fx.cd + "2/BGM/");
    EXPECT_STREQ(fx.eng().res.config.window_title.data(), "Disc Two");
    EXPECT_TRUE(fx.boxes.shown.empty());
    EXPECT_FALSE(fx.eng().session.close_requested);
}

TEST(Paths, BgmFallsBackToTheDiscRootOnDiscZeroOnly) {
    TempDir dir;
    dir.mkdir("cd/0/BGM");
    dir.mkdir("cd2");
    struct Case { uint8_t disc; const char* cd; const char* expected; };
    // Disc 0 prefers the numbered folder when it exists. The second case has no cd2/0/BGM and
    // drops the number, although cd2/BGM is not there either.
    const Case cases[] = {
        {0, "cd/", "cd/0/BGM/"},
        {0, "cd2/", "cd2/BGM/"},
        {1, "cd/", "cd/1/BGM/"},  // even though it does not exist
    };
    for (const Case& tc : cases) {
        Paths p;
        p.disc = tc.disc;
        p.cd = dir / tc.cd;
        EXPECT_EQ(bgm_directory(p), dir / tc.expected) << int(tc.disc) << " " << tc.cd;
    }
}

TEST(Paths, VoiceDirectories) {
    TempDir dir;
    dir.mkdir("root/0/KOE");
    dir.mkdir("cd/0/KOE");
    struct Case { uint8_t disc; bool installed; const char* root, *cd; std::string expected; };
    // The installed flag picks the tree: install_root when set, cd when not. Only disc 0 depends
    // on which folders exist; discs 1 and 3 get their numbered path under "none/", which is never
    // created. When disc 0 finds no 0/KOE, an installed game falls back to base and an uninstalled
    // one to the root of the CD.
    const Case cases[] = {
        {0, true, "root/", "cd/", dir / "root/0/KOE/"},
        {0, true, "none/", "cd/", dir / "base/KOE/"},      // installed, disc 0 without 0/KOE: base + KOE/
        {1, true, "none/", "cd/", dir / "none/1/KOE/"},
        {0, false, "root/", "cd/", dir / "cd/0/KOE/"},
        {0, false, "root/", "none/", dir / "none//KOE/"},  // the doubled separator is kept
        {3, false, "root/", "none/", dir / "none/3/KOE/"},
    };
    for (const Case& tc : cases) {
        Paths p;
        p.disc = tc.disc;
        p.install_root = dir / tc.root;
        p.cd = dir / tc.cd;
        p.base = dir / "base/";
        EXPECT_EQ(voice_directory(p, tc.installed), tc.expected) << int(tc.disc) << tc.installed << tc.cd;
    }
}

TEST(Paths, CdPathValues) {
    struct Case { const char* value; const char* expected; };
    // Backslashes become '/' before anything else is judged, so the third value counts as
    // absolute. An empty value is relative too and gives the install root itself.
    const Case cases[] = {
        {"/media/cd", "/media/cd/"},
        {"/media/cd/", "/media/cd/"},
        {"\\media\\cd\\", "/media/cd/"},
        {"CD", "/inst/CD/"},  // relative values are taken from the install root
        {"", "/inst/"},
    };
    for (const Case& tc : cases) EXPECT_EQ(cd_directory(tc.value, "/inst/"), tc.expected) << tc.value;
}

TEST(Registry, VoicesFromTheRegistry) {
    InstallFixture fx;
    // The fixture's own disc 0 has no voices, and without them the voice path stays empty, so the
    // data file is written again with the flag set.
    fx.write_disc(0, "Voiced", true);
    fx.dir.mkdir("G/0/KOE");
    fx.registry.set_dword(test::kTestKey, "Install KOE", 1);
    fx.save_registry();
    ASSERT_TRUE(setup_paths(fx.eng()));
    EXPECT_TRUE(fx.eng().res.paths.voices_installed);
    EXPECT_EQ(fx.eng().res.paths.voice, fx.dir / "G/0/KOE/");

    fx.registry.set_dword(test::kTestKey, "Install KOE", 0);
    fx.save_registry();
    // The second call on the same engine has to read the file again; keeping the first registry
    // would leave voices_installed true.
    ASSERT_TRUE(setup_paths(fx.eng()));
    EXPECT_FALSE(fx.eng().res.paths.voices_installed);
    // CD/0/KOE does not exist, so the fallback adds "/KOE/" to a CD path that already ends in '/',
    // giving "CD//KOE/".
    EXPECT_EQ(fx.eng().res.paths.voice, fx.cd + "/KOE/");
}

TEST(Registry, MissingKeyOrValueShowsTheInstallationError) {
    struct Case { const char* what; bool voices; const char* remove; };
    const Case cases[] = {
        {"no key", false, nullptr},
        {"no CDPath", false, "CDPath"},
        {"no Install KOE with voices", true, "Install KOE"},
    };
    for (const Case& tc : cases) {
        InstallFixture fx;
        // The \S in the title appears as a space in the message expected below.
        fx.write_disc(0, "テスト\\Sゲーム", tc.voices);
        RegistryStore reg;
        // With a null name the store stays empty, so even the key is missing. Otherwise "Other"
        // creates the key, and each needed value except the named one is put back, so that one
        // value alone causes the failure.
        if (tc.remove) {
            reg.set_string(test::kTestKey, "Other", "x");
            if (std::string(tc.remove) != "CDPath") reg.set_string(test::kTestKey, "CDPath", fx.cd);
            if (std::string(tc.remove) != "Install KOE") reg.set_dword(test::kTestKey, "Install KOE", 0);
        }
        fx.registry = reg;
        fx.save_registry();
        EXPECT_FALSE(setup_paths(fx.eng())) << tc.what;
        ASSERT_EQ(fx.boxes.shown.size(), 1u) << tc.what;
        EXPECT_EQ(fx.boxes.shown[0].caption, "ERROR - QUELON34.EXE");
        EXPECT_EQ(fx.boxes.shown[0].text,
                  "このパソコンではテスト ゲームを実行できません｡\n\n"
                  "正しい方法でインストールしていないか､インストールに失敗している恐れがあります｡\n"
                  "マニュアルをよく見て､再インストールしてみてください｡")
            << tc.what;
    }
}

TEST(Registry, InstallKoeIsNotNeededWithoutVoices) {
    InstallFixture fx;
    // A new store replaces the fixture's, which already holds Install KOE = 0. The same gap is an
    // error in the test above, where the data file has voices.
    RegistryStore reg;
    reg.set_string(test::kTestKey, "CDPath", fx.cd);
    fx.registry = reg;
    fx.save_registry();
    EXPECT_TRUE(setup_paths(fx.eng()));
    EXPECT_TRUE(fx.boxes.shown.empty());
    EXPECT_EQ(fx.eng().res.paths.voice, "");
}

TEST(Setup, MissingGameDataShowsItsFailureAndReadsNoRegistry) {
    InstallFixture fx;
    fx.eng().options.game_dir = fx.dir / "nowhere";
    EXPECT_FALSE(setup_paths(fx.eng()));
    ASSERT_EQ(fx.boxes.shown.size(), 1u);
    // The caption names the data file, while registry failures name the program.
    EXPECT_EQ(fx.boxes.shown[0].caption, "ERROR - QUELON34.DAT");
}

// Disc commands.

TEST(DiscCommands, InstalledQuery) {
    InstallFixture fx;
    fx.registry.set_dword(test::kTestKey, "Install GAME1", 1);
    fx.registry.set_dword(test::kTestKey, "Install GAME2", 0);
    fx.registry.set_dword(test::kTestKey, "Install GAME4", 7);
    fx.registry.set_dword(test::kTestKey, "Install GAME5", 1);  // never read
    fx.registry.set_dword(test::kTestKey, "Install GAME0", 1);  // never read
    fx.save_registry();
    ASSERT_TRUE(setup_paths(fx.eng()));
    // The index is the disc number. GAME4 holds 7 and still answers 1, since any nonzero value
    // counts. GAME2 holds 0 and GAME3 has no value; both answer 0 without a message box.
    const int32_t expected[] = {0, 1, 0, 0, 1, 0, 0};
    for (uint8_t n = 0; n <= 6; ++n) EXPECT_EQ(disc_installed_query(fx.eng(), n), expected[n]) << int(n);
    EXPECT_EQ(disc_installed_query(fx.eng(), 255), 0);
    EXPECT_TRUE(fx.boxes.shown.empty());
}

TEST(DiscCommands, InstalledQueryWithoutTheKeyClosesTheGame) {
    InstallFixture fx;
    ASSERT_TRUE(setup_paths(fx.eng()));
    // Only the engine's loaded store is emptied; the file still has the key. A missing key is an
    // error, unlike a single missing value.
    fx.eng().res.registry = RegistryStore{};
    EXPECT_EQ(disc_installed_query(fx.eng(), 1), 0);
    ASSERT_EQ(fx.boxes.shown.size(), 1u);
    EXPECT_EQ(fx.boxes.shown[0].caption, "ERROR - QUELON34.EXE");
    EXPECT_TRUE(fx.eng().session.close_requested);
    EXPECT_TRUE(fx.eng().session.forced_exit);
}

TEST(DiscCommands, InDriveQuery) {
    InstallFixture fx;
    ASSERT_TRUE(setup_paths(fx.eng()));
    struct Case { const char* file; uint8_t n; int context; int32_t expected; };
    // In the main context the file's byte 3 is compared with n: a match gives 1, another disc 2,
    // and no usable file 0. The literals are split because "\x07E" would be read as one longer hex
    // escape.
    const Case cases[] = {
        {nullptr, 3, kMainContext, 0},              // no disc
        {"\x07" "EN\x03", 3, kMainContext, 1},
        {"\x07" "EN\x03", 2, kMainContext, 2},
        {"\x07" "EN\x03", 7, kSecondaryContext, 1},  // the secondary context reads the first byte
        {"\x07" "EN\x03", 3, kSecondaryContext, 2},
        {"\x03" "EN", 3, kMainContext, 0},          // too short to hold byte 3
    };
    for (const Case& tc : cases) {
        std::filesystem::remove(fx.cd + "QUELON34.ENV");
        if (tc.file) fx.dir.write("CD/quelon34.env", tc.file);
        EXPECT_EQ(disc_in_drive_query(fx.eng(), tc.n, tc.context), tc.expected)
            << (tc.file ? "file" : "none") << " n=" << int(tc.n) << " ctx=" << tc.context;
        std::filesystem::remove(fx.cd + "quelon34.env");
    }
    EXPECT_TRUE(fx.boxes.shown.empty());
}

TEST(DiscCommands, SwitchToTheCurrentDiscTouchesNoFile) {
    InstallFixture fx;
    ASSERT_TRUE(setup_paths(fx.eng()));
    std::filesystem::remove_all(fx.dir / "G");  // any file access would now fail
    switch_disc(fx.eng(), 0);
    EXPECT_TRUE(fx.boxes.shown.empty());
    EXPECT_FALSE(fx.eng().session.close_requested);
    EXPECT_EQ(fx.eng().res.paths.base, fx.dir / "G/0/");
}

TEST(DiscCommands, SwitchFailuresCloseTheGame) {
    struct Case { const char* what; bool write_data; bool drop_key; const char* caption; };
    const Case cases[] = {
        {"no game data on the new disc", false, false, "ERROR - QUELON34.DAT"},
        {"registry key gone", true, true, "ERROR - QUELON34.EXE"},
    };
    // In the first case disc 3 has no folder, so the switch stops at the data file. The second
    // supplies that file and fails on the registry instead.
    for (const Case& tc : cases) {
        InstallFixture fx;
        ASSERT_TRUE(setup_paths(fx.eng()));
        if (tc.write_data) fx.write_disc(3, "Disc Three", false);
        if (tc.drop_key) {
            fx.registry = RegistryStore{};
            // The empty store has to be saved, because the switch reads the registry file again
            // and does not rely on what setup_paths loaded.
            fx.save_registry();
        }
        switch_disc(fx.eng(), 3);
        ASSERT_EQ(fx.boxes.shown.size(), 1u) << tc.what;
        EXPECT_EQ(fx.boxes.shown[0].caption, tc.caption) << tc.what;
        EXPECT_TRUE(fx.eng().session.close_requested) << tc.what;
        EXPECT_TRUE(fx.eng().session.forced_exit) << tc.what;
    }
}

}  // namespace
}  // namespace q
