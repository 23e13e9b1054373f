/*
 * Checks the conversion between the game data file and its TOML description in both directions.
 * The helpers chain the steps: build turns TOML into file bytes, dump turns bytes into TOML, and
 * load hands the bytes to the engine's own parser, so a mistake shared by the tool's reader and
 * writer still shows up. On top of these stand round trips with fixed and random contents, layout
 * checks on the demo description, error messages, the `dat` command line, and the lengths beyond
 * which the engine cuts strings.
 */
#include "tools/dat_toml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "common/temp_dir.h"
#include "engine/resources/game_config.h"
#include "engine/resources/game_data.h"
#include "engine/resources/game_data_file.h"
#include "engine/resources/layout_block.h"
#include "tools/commands.h"
#include "tools/dat_limits.h"

namespace q {
namespace {

// Parses the description and serialises the result. On an error it records a test failure and
// returns no bytes; EXPECT is used because the ASSERT macros of GoogleTest work only in functions
// that return void.
std::vector<uint8_t> build(const std::string& toml) {
    Result<GameDataFile> f = tool::game_data_from_toml(toml, "t.toml");
    EXPECT_TRUE(f) << (f ? "" : f.message());
    std::vector<uint8_t> bytes;
    if (f) write_game_data_file(*f, bytes);
    return bytes;
}

// Reads with the tool's file reader, which keeps the raw records, and prints them as TOML. If
// reading fails, the test is marked as failed and whatever was read so far is printed.
std::string dump(const std::vector<uint8_t>& bytes) {
    GameDataFile f;
    EXPECT_TRUE(read_game_data_file(bytes.data(), bytes.size(), f));
    return tool::game_data_to_toml(f);
}

// Reads through parse_game_data, as opposed to dump, so the tests see the values after the
// engine's conversions, such as the registry key and the wind.
GameConfig load(const std::vector<uint8_t>& bytes) {
    GameConfig c;
    EXPECT_TRUE(parse_game_data(bytes.data(), bytes.size(), c));
    return c;
}

// QUELON_SOURCE_DIR comes from the build as a string, so the test depends on the source tree being
// present at run time.
std::string demo_toml() { return test::read_text(std::string(QUELON_SOURCE_DIR) + "/demo/data/game.toml"); }

// A description that sets a value in every section.
const char* const kDescription = R"(
tag = 'ABC'
reserved = 9
window_title = 'ゲーム\Sタイトル'
short_title = "Short 'one'"
product_key = 'Studio\\Game'
default_font = 'ＭＳ ゴシック'
initial_background = 'WHITE'
save_prefix = 'SV'
hover_sound = 'HOVER'
select_sound = 'SELECT'
snow_option = 1
default_snow = 0
[settings]
skip_unread = 1
choice_in_skip = 2
startup_display = 2
text_speed = 30
auto_speed = 40
bg_red = 1
bg_green = 2
bg_blue = 3
bg_opacity = 50
[text]
lines = 3
chars_per_line = 24
glyph_size = 20
sound_44k = 1
has_voices = 1
voice_ducking = 0
read_flag_bytes = 32
title_scenario = 12
[scenarios]
initial_transition = 4
no_title = [1, 2, 3]
[layout]
thumbnail_code = 5
save_scenario = 900
load_scenario = 901
window_origin = { x = 70, y = 332 }
background = { left = 50, top = 360, height = 108 }
frame1_source = { left = 5, right = 6, top = 0, bottom = 0 }
frame1_position = { x = 1, y = 2 }
frame2_source = { left = 0, right = 10, top = 24, bottom = 52 }
frame2_position = { x = 60, y = 328 }
frame3_source = { left = 10, right = 20, top = 24, bottom = 52 }
frame4_source = { left = 20, right = 40, top = 24, bottom = 52 }
text_origin = { x = 70, y = 380 }
area1 = { left = 50, top = 328, width = 540, height = 140 }
panel5_source = { left = 40, right = 80, top = 24, bottom = 44 }
panel5_position = { x = 546, y = 364 }
hot_spot1 = { left = 545, right = 587, top = 363, bottom = 385 }
wait_cursor_bottom = 20
area2 = { left = 500, top = 440, width = 88, height = 24 }
panel6_source = { left = 80, right = 120, top = 24, bottom = 44 }
panel7_source = { left = 120, right = 160, top = 24, bottom = 44 }
panel6_position = { x = 502, y = 444 }
hot_spot2 = { left = 501, right = 543, top = 443, bottom = 465 }
panel8_source = { left = 160, right = 200, top = 24, bottom = 44 }
panel9_source = { left = 200, right = 240, top = 24, bottom = 44 }
panel8_position = { x = 546, y = 444 }
hot_spot3 = { left = 545, right = 587, top = 443, bottom = 465 }
bar_a = { left_piece_left = 1, left_piece_right = 2, middle_piece_left = 3, middle_piece_right = 4, right_piece_left = 5, right_piece_right = 6, top = 7, bottom = 8, ref_left = 9, ref_right = 10, band_top = 11, band_bottom = 12, baseline = 13 }
bar_b = { left_piece_left = 21, left_piece_right = 22, middle_piece_left = 23, middle_piece_right = 24, right_piece_left = 25, right_piece_right = 26, top = 27, bottom = 28, ref_left = 29, ref_right = 30, band_top = 31, band_bottom = 32, baseline = 33 }
[tables]
names = [{ name = 'ハル', colour = 0x102030 }, {}, { name = { bytes = '8140' } }]
speakers = [{}, { name = '先生', colour = 0xFFFFFF }]
transitions = [{ mode = 4, mask = 'IRIS', duration = 1000, softness = 64 }, { mode = 2, duration = 500 }]
snow = [[], [{ flake = 'SNOW', layer = 10, density = 80, speed = [1, 2], sway = [3, 4], wind_flag = 1, wind_angle = 90, interval = 33 }]]
bgm = [{ name = 'TITLE', loop_start = 44100 }]
)";

TEST(DatToml, BuildThenLoadGivesBackEveryField) {
    GameConfig c = load(build(kDescription));
    EXPECT_EQ(c.reserved, 9);
    // Strings are stored as Shift-JIS, hence the byte escapes. The description writes `\S` between
    // the two words, and the loaded title has a space there.
    EXPECT_STREQ(c.window_title.data(), "\x83\x51\x81\x5B\x83\x80 \x83\x5E\x83\x43\x83\x67\x83\x8B");  // ゲーム タイトル
    EXPECT_STREQ(c.short_title.data(), "Short 'one'");
    // The description holds two backslashes, since neither the raw C++ string nor the
    // single-quoted TOML string reduces them. After loading, one is left.
    EXPECT_STREQ(c.product_key.data(), "Studio\\Game");
    // No key in the description sets this one: it is a fixed prefix followed by the product key.
    EXPECT_STREQ(c.registry_key.data(), "Software\\Studio Quelon\\Studio\\Game");
    EXPECT_STREQ(c.default_font.data(), "\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E");
    EXPECT_STREQ(c.initial_background.data(), "WHITE");
    EXPECT_STREQ(c.save_prefix.data(), "SV");
    EXPECT_STREQ(c.hover_sound.data(), "HOVER");
    EXPECT_STREQ(c.select_sound.data(), "SELECT");
    EXPECT_EQ(c.snow_option, 1);
    EXPECT_EQ(c.default_snow, 0);
    EXPECT_EQ(c.defaults.skip_unread, 1);
    EXPECT_EQ(c.defaults.choice_in_skip, 2);
    EXPECT_EQ(c.defaults.startup_display, 2);
    EXPECT_EQ(c.defaults.text_speed, 30);
    EXPECT_EQ(c.defaults.auto_speed, 40);
    EXPECT_EQ(c.defaults.bg_red, 1);
    EXPECT_EQ(c.defaults.bg_green, 2);
    EXPECT_EQ(c.defaults.bg_blue, 3);
    EXPECT_EQ(c.defaults.bg_opacity, 50);
    EXPECT_EQ(c.text.lines, 3);
    EXPECT_EQ(c.text.chars_per_line, 24);
    EXPECT_EQ(c.text.glyph_size, 20);
    EXPECT_EQ(c.text.sound_44k, 1);
    EXPECT_EQ(c.text.has_voices, 1);
    EXPECT_EQ(c.text.voice_ducking, 0);
    EXPECT_EQ(c.text.read_flag_bytes, 32);
    EXPECT_EQ(c.text.title_scenario, 12);
    EXPECT_EQ(c.initial_transition, 4);
    EXPECT_EQ(c.no_title_scenarios[2], 3);
    // The description lists three scenarios; the places after them must read as 0.
    EXPECT_EQ(c.no_title_scenarios[3], 0);
    EXPECT_EQ(c.thumbnail_code, 5);
    EXPECT_EQ(layout_word(c, kLayoutSaveScenario), 900);
    EXPECT_EQ(layout_word(c, kLayoutLoadScenario), 901);
    // The kLayout constants are byte offsets into 16-bit words, so + 2 is the second value of a
    // group (here y) and + 4 the third.
    EXPECT_EQ(layout_word(c, kLayoutWindowOrigin + 2), 332);
    EXPECT_EQ(layout_word(c, kLayoutBackground + 4), 108);
    // frame1_source is 1 wide but 0 high, and such a rectangle counts as no frame.
    EXPECT_FALSE(frame1_present(c));
    EXPECT_EQ(layout_rect(c, kLayoutPanel9Source).left, 200);
    EXPECT_EQ(layout_word(c, kLayoutWaitCursorBottom), 20);
    EXPECT_EQ(layout_rect(c, kLayoutHotSpot3).bottom, 465);
    EXPECT_EQ(layout_word(c, kLayoutArea2 + 6), 24);
    BarLayout a = layout_bar(c, kLayoutBarA), b = layout_bar(c, kLayoutBarB);
    EXPECT_EQ(a.left_piece_left, 1);
    EXPECT_EQ(a.ref_left, 9);
    EXPECT_EQ(a.baseline, 13);
    EXPECT_EQ(b.left_piece_left, 21);
    EXPECT_EQ(b.baseline, 33);
    // The array is indexed by word, not by byte offset. The groups before the bars take 76 words
    // and each bar 13, 102 in all, so word 101 is the baseline of bar_b and the end of the block.
    EXPECT_EQ(c.layout[101], 33);
    EXPECT_STREQ(c.names[0].name.data(), "\x83\x6E\x83\x8B");
    EXPECT_EQ(c.names[0].colour, 0x102030u);
    // The name was given as the hex bytes '8140', the way to write strings as raw bytes. The empty
    // record before it must keep its place, or this name would land at index 1.
    EXPECT_STREQ(c.names[2].name.data(), "\x81\x40");
    EXPECT_STREQ(c.speakers[1].name.data(), "\x90\xE6\x90\xB6");
    EXPECT_EQ(c.speakers[1].colour, 0xFFFFFFu);
    EXPECT_STREQ(c.transitions[0].mask.data(), "IRIS");
    EXPECT_EQ(c.transitions[0].duration, 1000u);
    EXPECT_EQ(c.transitions[0].softness, 64);
    EXPECT_EQ(c.transitions[1].mode, 2);
    EXPECT_EQ(c.transitions[1].duration, 500u);
    // Records that the description does not mention load as zeros.
    EXPECT_EQ(c.transitions[99].mode, 0);
    EXPECT_STREQ(c.snow[1].flake[0].data(), "SNOW");
    EXPECT_EQ(c.snow[1].layer[0], 10);
    EXPECT_EQ(c.snow[1].density[0], 80);
    // speed and sway are written as [min, max] pairs and split into separate fields, so 2 is the
    // upper speed and 3 the lower sway.
    EXPECT_EQ(c.snow[1].speed_max[0], 2);
    EXPECT_EQ(c.snow[1].sway_min[0], 3);
    // The written wind_angle is 90; the engine stores a converted value, and this record also sets
    // wind_flag.
    EXPECT_EQ(c.snow[1].wind[0], 27000);
    EXPECT_EQ(c.snow[1].interval[0], 33u);
    EXPECT_STREQ(c.bgm[0].name.data(), "TITLE");
    EXPECT_EQ(c.bgm[0].loop_start, 44100u);
}

TEST(DatToml, DumpOfBuildIsTheIdentity) {
    // The source itself cannot serve as the reference, since dump need not keep its layout, its
    // comments or the keys it left out. Once text has been through dump, a second pass must change
    // nothing.
    for (const std::string& source : {std::string(kDescription), demo_toml()}) {
        std::string first = dump(build(source));
        EXPECT_EQ(dump(build(first)), first);
    }
}

// Random contents, strings included that Shift-JIS text cannot carry.
GameDataFile random_file(uint32_t seed) {
    // The same seed gives the same file, because the output of mt19937 is fixed by the C++
    // standard and braced lists evaluate from left to right. A failing seed can therefore be run
    // again. Reordering the assignments changes what each seed produces.
    std::mt19937 rng(seed);
    auto byte = [&] { return uint8_t(rng()); };
    // Returns 0 to max characters with values 1 to 255. NUL is left out because the TOML reader
    // refuses it in a string.
    auto text = [&](size_t max) {
        std::string s(rng() % (max + 1), ' ');
        for (char& ch : s) ch = char(1 + rng() % 255);  // anything but NUL
        return s;
    };
    GameDataFile f;
    for (uint8_t& t : f.tag) t = byte();
    f.reserved = byte();
    for (std::string* s : {&f.window_title, &f.short_title, &f.product_key, &f.default_font, &f.initial_background,
                           &f.save_prefix, &f.hover_sound, &f.select_sound})
        *s = text(30);
    // Fields that are not assigned keep their defaults, so written and untouched values stand side
    // by side in one section.
    f.settings.reserved1 = uint16_t(rng());
    f.settings.bg_opacity = byte();
    f.text.read_flag_bytes = uint16_t(rng());
    f.no_title_scenarios[9] = uint16_t(rng());
    f.thumbnail_code = byte();
    for (uint16_t& w : f.layout) w = uint16_t(rng());
    // The index moves on by 1 to 9, which leaves runs of empty records. They must survive the
    // round trip, since a record is known by its position.
    for (size_t i = 0; i < f.names.size(); i += 1 + rng() % 9) f.names[i] = {text(20), byte(), byte(), byte()};
    for (size_t i = 0; i < f.speakers.size(); i += 1 + rng() % 9) f.speakers[i] = {text(20), byte(), 0, byte()};
    for (size_t i = 0; i < f.transitions.size(); i += 1 + rng() % 5) {
        RawTransition& t = f.transitions[i];
        t.mode = uint8_t(rng() % 6);
        // A mask is accepted only together with the mask mode; on any other mode the description
        // could not be built back.
        if (t.mode == kMaskTransitionMode) t.mask = text(12);
        t.duration = rng();
        t.softness = byte();
    }
    for (size_t i = 0; i < f.snow.size(); i += 1 + rng() % 30)
        for (RawSnowSystem& s : f.snow[i].systems)
            s = {text(8), uint16_t(rng()), uint16_t(rng()), 1, 2, 3, 4, byte(), uint16_t(rng()), uint16_t(rng())};
    // Record 99 is filled while those before it stay empty, so the dump has to keep its index
    // across a long gap.
    f.bgm[99] = {text(12), uint32_t(rng())};
    // Up to three extra bytes follow the known contents, and they must come through the
    // description as well.
    f.trailing.resize(rng() % 4);
    for (uint8_t& t : f.trailing) t = byte();
    return f;
}

TEST(DatToml, BuildOfDumpReproducesTheFileBytes) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        std::vector<uint8_t> bytes;
        write_game_data_file(random_file(seed), bytes);
        std::string toml = dump(bytes);
        // This is the opposite direction to the test above: it starts from bytes, so anything dump
        // leaves out shows up as a difference. The message holds only the first 600 characters of
        // the description.
        EXPECT_EQ(build(toml), bytes) << "seed " << seed << "\n" << toml.substr(0, 600);
    }
}

TEST(DatToml, DemoDescriptionFitsTheScreen) {
    GameConfig c = load(build(demo_toml()));
    EXPECT_STREQ(c.product_key.data(), "Quelon34Demo");
    EXPECT_EQ(c.text.lines, 3);
    EXPECT_EQ(c.text.chars_per_line, 24);
    EXPECT_EQ(c.text.glyph_size, 20);
    EXPECT_EQ(c.text.title_scenario, 0);
    // These are the areas cut out of the artwork. Each must have a positive size and end within
    // 640 by 480; the loop prints the offset of one that does not.
    const unsigned sources[] = {kLayoutFrame1Source, kLayoutFrame2Source, kLayoutFrame3Source, kLayoutFrame4Source,
                                kLayoutPanel5Source, kLayoutPanel6Source, kLayoutPanel7Source, kLayoutPanel8Source,
                                kLayoutPanel9Source};
    for (unsigned off : sources) {
        Rect16 r = layout_rect(c, off);
        EXPECT_GT(r.width(), 0) << off;
        EXPECT_GT(r.height(), 0) << off;
        EXPECT_LE(r.right, 640) << off;
        EXPECT_LE(r.bottom, 480) << off;
    }
    // The text block lies inside the background, which lies inside the screen.
    int text_w = (c.text.chars_per_line + 1) * c.text.glyph_size;
    // The width above allows one character more than chars_per_line, and each line is one pixel
    // taller than its glyphs. With 24 characters, 3 lines and 20-pixel glyphs that makes 25 * 20 =
    // 500 by 3 * 21 = 63.
    int text_h = c.text.lines * (c.text.glyph_size + 1);
    int tx = layout_word(c, kLayoutTextOrigin), ty = layout_word(c, kLayoutTextOrigin + 2);
    int bl = layout_word(c, kLayoutBackground), bt = layout_word(c, kLayoutBackground + 2);
    int bh = layout_word(c, kLayoutBackground + 4);
    // The background has no width of its own in the file. It is taken as the text width plus the
    // left margin on both sides: with kDescription's values, 500 + 2 * (70 - 50) = 540.
    int bw = text_w + 2 * (layout_word(c, kLayoutWindowOrigin) - bl);
    EXPECT_LE(bl + bw, 640);
    EXPECT_LE(bt + bh, 480);
    EXPECT_GE(tx, bl);
    EXPECT_GE(ty, bt);
    EXPECT_LE(tx + text_w, bl + bw);
    EXPECT_LE(ty + text_h, bt + bh);
    // A mask wipe needs the name of its mask, so an empty string, whose first character is 0,
    // fails here.
    for (const TransitionRecord& t : c.transitions)
        if (t.mode == kMaskTransitionMode) {
            EXPECT_NE(t.mask[0], 0);
            EXPECT_GT(t.softness, 0) << "mask wipes need a soft edge";
        }
}

// Errors name the file, the line and the key.
TEST(DatToml, ErrorsNameTheLineAndTheKey) {
    // Dumping a default file gives a description that has every required key with an empty or zero
    // value. Each case then spoils a single place in it, so the error can have no other cause.
    const std::string base = dump(std::vector<uint8_t>([] {
        std::vector<uint8_t> b;
        write_game_data_file(GameDataFile{}, b);
        return b;
    }()));
    // `from` is the text to replace in the base and `to` its replacement. XX in `expected` stands
    // for the line number, which is worked out below so that the cases do not depend on where dump
    // puts a key.
    struct Case { const char* what; std::string from, to; std::string expected; };
    const Case cases[] = {
        {"unknown key", "glyph_size = 0", "glyph_size = 0\nglyph_sise = 20", "t.toml:XX: text: unknown key \"glyph_sise\""},
        {"byte out of range", "lines = 0", "lines = 256", "t.toml:XX: text.lines: must be an integer from 0 to 255"},
        {"negative", "title_scenario = 0", "title_scenario = -1", "text.title_scenario: must be an integer"},
        {"wrong type", "text_speed = 0", "text_speed = 'fast'", "settings.text_speed: must be an integer"},
        {"missing key", "bg_blue = 0\n", "", "settings.bg_blue: missing"},
        {"missing layout group", "wait_cursor_bottom = 0\n", "", "layout.wait_cursor_bottom: missing"},
        {"unknown layout part", "window_origin = { x = 0, y = 0 }", "window_origin = { x = 0, z = 0 }",
         "t.toml:XX: layout.window_origin: unknown part \"z\""},
        {"mask on a cut", "transitions = []", "transitions = [{ mode = 1, mask = 'IRIS' }]",
         "tables.transitions[0].mask: only mode 4"},
        {"too many names", "names = []", "names = [" + [] {
             // Builds 53 empty records, one over the limit. The comma after the last one is
             // allowed in a TOML array.
             std::string s;
             for (int i = 0; i < 53; ++i) s += "{},";
             return s;
         }() + "]",
         "tables.names: has 53 records; at most 52 fit"},
        {"no Shift-JIS form", "save_prefix = ''", "save_prefix = '\xF0\x9F\x98\x80'",
         "t.toml:XX: save_prefix: has a character that Shift-JIS cannot hold"},
        {"NUL in a string", "hover_sound = ''", "hover_sound = \"a\\u0000b\"", "hover_sound: must not contain a NUL"},
        {"odd hex", "select_sound = ''", "select_sound = { bytes = '123' }", "select_sound: bytes must be"},
        {"tag length", "tag = { bytes = '000000' }", "tag = 'DATA'", "tag: must be exactly 3 bytes"},
        {"colour too large", "speakers = []", "speakers = [{ colour = 0x1000000 }]", "speakers[0].colour: must be 0xRRGGBB"},
        {"snow systems", "snow = []", "snow = [[{}, {}, {}, {}]]", "tables.snow[0]: must be a list of at most 3"},
        {"sway pair", "snow = []", "snow = [[{ sway = [1] }]]", "tables.snow[0][0].sway: must be [min, max]"},
        {"TOML syntax", "lines = 0", "lines = = 0", "t.toml:XX: "},
    };
    for (const Case& tc : cases) {
        std::string text = base;
        size_t at = text.find(tc.from);
        // If dump changes the spelling of a key, the case stops here and does not go on with an
        // unspoiled description.
        ASSERT_NE(at, std::string::npos) << tc.what;
        text.replace(at, tc.from.size(), tc.to);
        // The number of line ends before the replaced text, plus one, is the line where the
        // replacement begins.
        int line = 1 + int(std::count(text.begin(), text.begin() + long(at), '\n'));
        std::string expected = tc.expected;
        size_t xx = expected.find("XX");
        // When the replacement spans two lines, the fault is on the second: `glyph_size = 0` stays
        // valid and the misspelt key below it is reported, one line further down.
        if (xx != std::string::npos) expected.replace(xx, 2, std::to_string(tc.to.find('\n') == std::string::npos ? line : line + 1));
        Result<GameDataFile> f = tool::game_data_from_toml(text, "t.toml");
        EXPECT_FALSE(f) << tc.what;
        const std::string error = f ? std::string() : f.message();
        EXPECT_NE(error.find(expected), std::string::npos) << tc.what << "\n  got: " << error << "\n  want: " << expected;
    }
}

TEST(DatCommand, BuildAndDumpFiles) {
    test::TempDir dir;
    dir.write("game.toml", kDescription);
    std::string toml = dir / "game.toml", dat = dir / "out/QUELON34.DAT", back = dir / "back.toml";
    dir.mkdir("out");
    {
        const char* argv[] = {"dat", "build", toml.c_str(), "-o", dat.c_str()};
        // cmd_dat takes the subcommand name as its first argument and not the program name, so
        // argc is 5 here.
        ASSERT_EQ(tool::cmd_dat(5, const_cast<char**>(argv)), 0);
    }
    std::string bytes = test::read_text(dat);
    // The tag is the first thing in the file, which makes it a quick sign that the description was
    // really used.
    EXPECT_EQ(bytes.substr(0, 3), "ABC");
    {
        const char* argv[] = {"dat", "dump", dat.c_str(), "-o", back.c_str()};
        ASSERT_EQ(tool::cmd_dat(5, const_cast<char**>(argv)), 0);
    }
    // The file written by the command must equal what the helpers produce in memory from the same
    // description.
    EXPECT_EQ(test::read_text(back), dump(build(kDescription)));

    // Status 2 means wrong usage, 1 means that the input could not be read or understood, and 0
    // covers the help texts. The missing -o matters for `build`; `dump` without it goes on to open
    // its input.
    struct Bad { std::vector<std::string> args; int status; };
    const Bad bad[] = {
        {{"dat", "build", toml}, 2},                        // no -o
        {{"dat", "make", toml, "-o", dat}, 2},              // unknown action
        {{"dat", "dump", dir / "absent.dat"}, 1},           // unreadable
        {{"dat", "build", dir / "absent.toml", "-o", dat}, 1},
        {{"dat", "dump", toml}, 1},                          // not a game data file: too short
        {{"dat", "--help"}, 0},
        {{"dat", "build", "--help"}, 0},
    };
    for (const Bad& b : bad) {
        std::vector<char*> argv;
        // The pointers refer to the strings in b.args, which outlive the call. The cast is needed
        // because cmd_dat takes char**, as main does.
        for (const std::string& a : b.args) argv.push_back(const_cast<char*>(a.c_str()));
        EXPECT_EQ(tool::cmd_dat(int(argv.size()), argv.data()), b.status) << b.args[1];
    }
}

TEST(DatLimits, StringsTheEngineWouldCutAreNamed) {
    GameDataFile f;
    // Lengths are chosen at the limit or just past it, so that a bound which is off by one shows
    // up in either direction.
    f.window_title = std::string(127, 't');     // fits: the scratch holds 127
    f.short_title = std::string(128, 's');      // one too many
    f.product_key = std::string(105, 'k');      // the field holds 104
    f.save_prefix = std::string(11, 'p');       // fits
    f.names[7].name = std::string(80, 'n');     // inline: the field holds 79
    // Eight characters is the limit for masks and for snow flakes alike; this name has nine, while
    // the flake below has exactly eight.
    f.transitions[3] = {4, "123456789", 0, 0};  // masks hold 8
    f.snow[2].systems[1].flake = "12345678";    // fits
    f.bgm[0].name = "123456789012";
    const std::vector<std::string> expected = {
        "short_title: 128 bytes; the engine keeps 127",
        "product_key: 105 bytes; the engine keeps 104",
        "tables.names[7].name: 80 bytes; the engine keeps 79",
        "tables.transitions[3].mask: 9 bytes; the engine keeps 8",
        "tables.bgm[0].name: 12 bytes; the engine keeps 11",
    };
    // The whole list is compared, so the order of the entries counts, and a string that just fits
    // must not appear in it.
    EXPECT_EQ(tool::overlong_strings(f), expected);
    EXPECT_TRUE(tool::overlong_strings(GameDataFile{}).empty());
}

}  // namespace
}  // namespace q
