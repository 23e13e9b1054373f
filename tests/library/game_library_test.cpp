// The game library's store and its checks on a game's folder: games.toml read
// and written back, what adding a folder accepts and refuses (leaving the list
// as it was), and which save slot is shown as the newest.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "common/folders.h"
#include "engine/save/slot_file.h"
#include "frontend/library/game_folder.h"
#include "frontend/library/game_list.h"
#include "frontend/library/library.h"
#include "resources/game_data_fixture.h"

namespace q {
namespace {

// Each test gets its own fixture object and a fresh temporary folder, so no test sees another's
// files. The helpers build install trees and slot files below root_, and the whole tree goes away
// afterwards, also when a fatal assertion ends the test early.
class GameLibrary : public ::testing::Test {
protected:
    // The slash is added here because the helpers and tests form paths by plain joining, as in
    // root_ + name.
    void SetUp() override { root_ = create_temp_folder("game-library-").value() + "/"; }
    void TearDown() override { remove_tree(root_); }

    void write(const std::string& path, const std::vector<uint8_t>& bytes) {
        // The parent folder is what stands before the last slash, so the path must contain one. A
        // failed ASSERT here leaves only this helper; the calling test runs on.
        ASSERT_TRUE(create_folders(path.substr(0, path.rfind('/'))).ok());
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before the code under test opens it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    void write_text(const std::string& path, const std::string& text) {
        write(path, std::vector<uint8_t>(text.begin(), text.end()));
    }
    // An installed game tree: ROOT/NAME/install/0/QUELON34.DAT and registry.reg.
    std::string make_game(const std::string& name) {
        std::string install = root_ + name + "/install/";
        write(install + "0/QUELON34.DAT", test::golden_file());
        write_text(install + "registry.reg", "REGEDIT4\n");
        return install;
    }
    // A file that cannot be opened reads as an empty string, not as an error.
    std::string read_text(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // A slot file of the golden game (code 2: 160x120) with a date; its
    // thumbnail's bottom stored row is red, the rest blue.
    std::vector<uint8_t> slot_file(uint16_t year, uint8_t month, uint8_t day, uint8_t hour) {
        // Zero filling gives every byte not set below a known value, among them each pixel's
        // fourth byte.
        std::vector<uint8_t> f(slot_file_bytes(2), 0);
        f[0] = 'S', f[1] = 'A', f[2] = 'V', f[3] = 2;
        ThumbnailSize t = thumbnail_size(2);
        for (int y = 0; y < t.height; ++y)
            for (int x = 0; x < t.width; ++x) {
                // Pixels follow the 4 header bytes, 4 bytes each, row after row: with a width of
                // 160, x = 0, y = 1 starts at 4 + 160 * 4 = 644.
                uint8_t* p = &f[4 + (size_t(y) * size_t(t.width) + size_t(x)) * 4];
                if (y == 0) p[2] = 0xFF;  // red (blue, green, red, unused)
                else p[0] = 0xFF;         // blue
            }
        // The last two date fields stay 0, so two slot files differ by the hour at the finest.
        write_slot_date(SlotDate{year, month, day, hour, 0, 0}, &f[slot_date_offset(2)]);
        return f;
    }

    std::string root_;
};

TEST(GameListText, WrittenListReadsBackTheSame) {
    GameList list = starting_game_list();
    LibraryGame g;
    // Quotes and a backslash would end or alter a quoted string in the file unless the writer
    // escapes them and the parser undoes it.
    g.name = "odd \"name\" \\ here";
    g.folder = "/games/日本語のゲーム/0/";
    g.registry = "/games/日本語のゲーム/registry.reg";
    g.last_played = {2027, 1, 4, 21, 5, 9};
    list.games.push_back(g);
    // The starting list's own entry gets a date too, with two-digit fields where the other game's
    // are mostly single digits.
    list.games.front().last_played = {2026, 12, 31, 23, 59, 58};

    Result<GameList> back = parse_game_list(game_list_text(list), "games.toml");
    ASSERT_TRUE(back.ok()) << back.message();
    // Fatal on purpose: the lines below index both entries.
    ASSERT_EQ(back->games.size(), 2u);
    EXPECT_TRUE(back->games[0].bundled);
    EXPECT_EQ(back->games[0].name, "demo");
    EXPECT_TRUE(back->games[0].folder.empty());
    EXPECT_EQ(back->games[0].last_played.year, 2026);
    EXPECT_EQ(back->games[0].last_played.second, 58);
    const LibraryGame& r = back->games[1];
    EXPECT_EQ(r.name, g.name);
    EXPECT_EQ(r.folder, g.folder);
    EXPECT_EQ(r.registry, g.registry);
    EXPECT_EQ(r.last_played.day, 4);
    EXPECT_EQ(r.last_played.hour, 21);
    EXPECT_EQ(r.last_played.minute, 5);
}

TEST(GameListText, DamagedFilesAreRefusedWithFileAndLine) {
    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {"[[game]]\nname = \"a\"\nfolder = \"/a\"\ncolour = 3\n", "games.toml:4: unknown key \"colour\""},
        {"[[game]]\nfolder = \"/a\"\n", "games.toml:1: a game without a name"},
        {"[[game]]\nname = \"a\"\n", "has no folder"},
        {"[[game]]\nname = \"a\"\nfolder = \"/a\"\n[[game]]\nname = \"a\"\nfolder = \"/b\"\n", "listed twice"},
        {"[[game]]\nname = \"a\"\nfolder = \"/a\"\nlast_played = \"yesterday\"\n", "games.toml:4: last_played must be"},
        {"[[game]]\nname = \"a\"\nfolder = \"/a\"\nbundled = 1\n", "bundled must be true or false"},
        {"[[game]\nname = \"a\"\n", "games.toml:1:"},
        {"games = 3\n", "unknown key \"games\""},
    };
    for (const Case& c : cases) {
        Result<GameList> r = parse_game_list(c.text, "games.toml");
        ASSERT_FALSE(r.ok()) << c.text;
        EXPECT_NE(r.message().find(c.says), std::string::npos) << c.text << "\n-> " << r.message();
    }
}

TEST(GameListNames, NamesComeFromTheFolderAndStayUnique) {
    GameList list = starting_game_list();
    // Capitals become small, the space and bracket together give one hyphen, and the closing
    // bracket leaves none at the end.
    EXPECT_EQ(new_game_name(list, "My Game (1998)"), "my-game-1998");
    EXPECT_EQ(new_game_name(list, "demo"), "demo-2");
    // Nothing in this name can be kept, so a fixed word stands in for it.
    EXPECT_EQ(new_game_name(list, "日本語"), "game");
    LibraryGame g;
    g.name = "demo-2";
    list.games.push_back(g);
    // The name is lowered before it is compared; demo and demo-2 are both taken, so the count goes
    // on to 3.
    EXPECT_EQ(new_game_name(list, "DEMO"), "demo-3");
    EXPECT_TRUE(remove_game(list, "demo"));
    EXPECT_FALSE(remove_game(list, "demo"));
    // Removing the entry frees its name, even though demo-2 is still listed.
    EXPECT_EQ(new_game_name(list, "demo"), "demo");
}

TEST_F(GameLibrary, AddingTakesTheInstallRootOrDiscFolderWithItsTitleAndRegistry) {
    GameList list = starting_game_list();
    std::string install = make_game("first");
    Result<std::string> a = add_game(list, install);
    ASSERT_TRUE(a.ok()) << a.message();
    EXPECT_EQ(*a, "first");  // the folder above "install"
    const LibraryGame* g = find_game(list, "first");
    ASSERT_NE(g, nullptr);
    // The install root was passed in, yet the entry stores the disc folder below it, with a
    // closing slash; the registry file is found one level up.
    EXPECT_EQ(g->folder, install + "0/");
    EXPECT_EQ(g->registry, install + "registry.reg");
    EXPECT_EQ(read_game_facts(g->folder).value().title, "Title One");

    std::string second = make_game("second");
    // This time the disc folder itself is named, and without a closing slash.
    Result<std::string> b = add_game(list, second + "0");
    ASSERT_TRUE(b.ok()) << b.message();
    // The starting entry, first and second.
    EXPECT_EQ(list.games.size(), 3u);
}

TEST_F(GameLibrary, AFolderThatIsNoGameSaysWhyAndChangesNothing) {
    std::string install = make_game("listed");
    ASSERT_TRUE(create_folders(root_ + "empty").ok());
    write(root_ + "broken/0/QUELON34.DAT", {'X', 'Y', 'Z', 0, 'T'});  // ends inside the title
    GameList list = starting_game_list();
    ASSERT_TRUE(add_game(list, install).ok());
    // The list's written text serves as a snapshot: one comparison after each refusal covers
    // everything the file would hold.
    const std::string before = game_list_text(list);
    // The cases run from no folder at all to one already listed. The latter is added by its
    // install root and tried again by its disc folder, so the two spellings must resolve to the
    // same game.
    struct Case {
        std::string folder;
        const char* says;
    } cases[] = {
        {root_ + "missing", "there is no such folder"},
        {root_ + "empty", "not a game folder: it holds no QUELON34.DAT, nor 0/QUELON34.DAT"},
        {root_ + "broken", "QUELON34.DAT: not a game data file"},
        {install + "0/", "already in the library as \"listed\""},
        {"", "no folder was named"},
    };
    for (const Case& c : cases) {
        Result<std::string> r = add_game(list, c.folder);
        ASSERT_FALSE(r.ok()) << c.folder;
        EXPECT_NE(r.message().find(c.says), std::string::npos) << c.folder << " -> " << r.message();
        EXPECT_EQ(game_list_text(list), before) << c.folder;
    }
}

TEST_F(GameLibrary, TheStoreStartsWithTheDemoKeepsChangesAndLeavesADamagedFileAlone) {
    LibraryContext ctx;
    ctx.list_file = root_ + "config/quelon34/games.toml";
    // This folder is never made: the list must load with its bundled entry all the same.
    ctx.demo_dir = root_ + "nowhere/";
    // Neither the list file nor its folder exists yet, which counts as a first start and not as an
    // error.
    Result<GameList> first = load_library(ctx);
    ASSERT_TRUE(first.ok());
    ASSERT_EQ(first->games.size(), 1u);
    EXPECT_TRUE(first->games[0].bundled);

    // Takes what the commands print, keeping it out of the test's own output.
    std::FILE* sink = std::tmpfile();
    EXPECT_EQ(add_game_command(ctx, make_game("kept"), sink), 0);
    // Loading anew shows that the command stored the game on disk.
    Result<GameList> again = load_library(ctx);
    ASSERT_TRUE(again.ok()) << again.message();
    ASSERT_EQ(again->games.size(), 2u);
    EXPECT_EQ(again->games[1].name, "kept");

    EXPECT_EQ(add_game_command(ctx, root_ + "missing", sink), 1);
    EXPECT_EQ(load_library(ctx).value().games.size(), 2u);

    // An entry without a folder, which the parser refuses.
    const std::string damaged = "[[game]]\nname = \"x\"\n";
    write_text(ctx.list_file, damaged);
    // The game offered is a good one, so the failure can only come from the list file. Writing a
    // new list over it would lose what the player could still repair by hand.
    EXPECT_EQ(add_game_command(ctx, make_game("other"), sink), 1);
    EXPECT_EQ(read_text(ctx.list_file), damaged);
    std::fclose(sink);
}

TEST_F(GameLibrary, TheNewestSlotByItsDateIsShownTopDown) {
    std::string disc0 = make_game("saved") + "0/";
    GameFacts facts = read_game_facts(disc0).value();
    ASSERT_EQ(facts.save_prefix, "SAVE");
    EXPECT_FALSE(newest_save(disc0, "", facts).found);

    // Its month, day and hour are all higher than slot 7's, but its year is earlier: 2026-12-31
    // must lose to 2027-01-02.
    write(disc0 + "SAV/SAVE0001.SAV", slot_file(2026, 12, 31, 23));
    write(disc0 + "SAV/save0007.sav", slot_file(2027, 1, 2, 8));      // the newest, in lower case
    // Same day as slot 7 and one hour earlier, so the hour decides.
    write(disc0 + "SAV/SAVE0003.SAV", slot_file(2027, 1, 2, 7));
    write(disc0 + "SAV/SAVE0009.SAV", {'S', 'A', 'V', 2, 1, 2, 3});  // damaged: passed over
    // Dated later than every valid slot, so it would win if either of the two names below were
    // accepted.
    std::vector<uint8_t> other = slot_file(2030, 1, 1, 0);
    write(disc0 + "SAV/OTHER0002.SAV", other);                         // another prefix
    write(disc0 + "SAV/SAVE12.SAV", other);                            // not a slot's name
    // The empty second argument means no separate save root: the slots are looked for in the
    // game's own folder.
    NewestSave s = newest_save(disc0, "", facts);
    ASSERT_TRUE(s.found);
    EXPECT_EQ(s.slot, 7);
    EXPECT_EQ(s.date.year, 2027);
    EXPECT_EQ(s.date.hour, 8);
    ASSERT_EQ(s.width, 160);
    ASSERT_EQ(s.height, 120);
    ASSERT_EQ(s.pixels.size(), size_t(160 * 120));
    EXPECT_EQ(s.pixels.back(), 0xFFFF0000u);   // the stored bottom row is drawn at the bottom
    // The first pixel is the top left one, from a blue row. The colours come out opaque although
    // the file's fourth byte is 0.
    EXPECT_EQ(s.pixels.front(), 0xFF0000FFu);

    // A game whose saves live in the player's folder shows those.
    std::string root = root_ + "player/saves/x/";
    // Below a save root the slot lies directly in 0/, without the SAV folder used in the game's
    // own tree.
    write(root + "0/SAVE0004.SAV", slot_file(2031, 5, 5, 5));
    NewestSave redirected = newest_save(disc0, root, facts);
    ASSERT_TRUE(redirected.found);
    EXPECT_EQ(redirected.slot, 4);
}

TEST_F(GameLibrary, AGameThePlayerCannotWriteKeepsItsSavesInThePlayersFolder) {
    std::string disc0 = make_game("readonly") + "0/";
    GameFacts facts = read_game_facts(disc0).value();
    // An empty result means the saves stay in the game's folder, which is writable here.
    EXPECT_EQ(save_root_for(disc0, facts, root_ + "data/"), "");
    // The bundled demo's folder belongs to its package: its saves go apart even for root.
    EXPECT_EQ(save_root_for(disc0, facts, root_ + "data/", true), root_ + "data/saves/key-name/");
    // Permission bits do not hold root back, so the rest would fail for it; the two checks above
    // have already run.
    if (::geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
    // Only SAV loses its write permission, while the folder around it stays writable, so the
    // answer has to come from SAV itself.
    ASSERT_TRUE(create_folders(disc0 + "SAV").ok());
    ASSERT_EQ(::chmod((disc0 + "SAV").c_str(), 0555), 0);
    // The answer is kept and checked only after the permissions are restored, so the folder is
    // writable again before the test ends.
    std::string root = save_root_for(disc0, facts, root_ + "data/");
    ::chmod((disc0 + "SAV").c_str(), 0755);
    EXPECT_EQ(root, root_ + "data/saves/key-name/");
}

}  // namespace
}  // namespace q
