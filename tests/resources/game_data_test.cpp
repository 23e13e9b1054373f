/*
 * Checks how a game data file becomes a GameConfig, using a golden file with known values in its
 * fields. Tests of single fields take the golden file's sections, change a member, and go through
 * parse_sections, which writes them to bytes and parses those. They therefore lean on the reader
 * and writer agreeing, which the round-trip test checks by itself. The truncation tests cut the
 * golden bytes directly, and a few tests call the functions that derive settings from stored
 * values.
 */
#include "engine/resources/game_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/resources/game_config.h"
#include "engine/resources/game_data_file.h"
#include "engine/resources/layout_block.h"
#include "resources/game_data_fixture.h"

namespace q {
namespace {

using test::golden_file;
using test::golden_sections;

// Makes EXPECT_EQ compare characters; two char pointers would be compared as addresses.
std::string str(const char* field) { return std::string(field); }

// Uses EXPECT_TRUE because ASSERT_TRUE cannot be used in a function that returns a value. After a
// failed parse the test therefore goes on with the config as it is.
GameConfig parse_sections(const GameDataFile& f) {
    std::vector<uint8_t> bytes;
    write_game_data_file(f, bytes);
    GameConfig c;
    EXPECT_TRUE(parse_game_data(bytes.data(), bytes.size(), c));
    return c;
}

TEST(GameData, ReadsEveryFieldInFileOrder) {
    std::vector<uint8_t> bytes = golden_file();
    GameConfig c;
    ASSERT_TRUE(parse_game_data(bytes.data(), bytes.size(), c));
    EXPECT_EQ(c.reserved, 0x11);
    // The file holds "Title\SOne"; the \S is decoded to a space.
    EXPECT_EQ(str(c.window_title.data()), "Title One");
    EXPECT_EQ(str(c.short_title.data()), "Short");
    EXPECT_EQ(str(c.product_key.data()), "Key\\Name");
    // Not in the file: it is a fixed prefix followed by the decoded product key.
    EXPECT_EQ(str(c.registry_key.data()), "Software\\Studio Quelon\\Key\\Name");
    EXPECT_EQ(c.defaults.reserved0, 0x21);
    // Numbers are stored high byte first, so 0x22 comes before 0x23 in the file.
    EXPECT_EQ(c.defaults.reserved1, 0x2223);
    EXPECT_EQ(c.defaults.skip_unread, 1);
    EXPECT_EQ(c.defaults.choice_in_skip, 1);
    EXPECT_EQ(c.defaults.startup_display, 2);
    EXPECT_EQ(c.defaults.text_speed, 30);
    EXPECT_EQ(c.defaults.auto_speed, 40);
    EXPECT_EQ(c.defaults.bg_red, 10);
    EXPECT_EQ(c.defaults.bg_green, 20);
    EXPECT_EQ(c.defaults.bg_blue, 30);
    EXPECT_EQ(c.defaults.bg_opacity, 60);
    EXPECT_EQ(str(c.default_font.data()), "Font");
    EXPECT_EQ(c.text.lines, 3);
    EXPECT_EQ(c.text.chars_per_line, 24);
    EXPECT_EQ(c.text.glyph_size, 20);
    EXPECT_EQ(c.text.sound_44k, 1);
    EXPECT_EQ(c.text.has_voices, 1);
    EXPECT_EQ(c.text.voice_ducking, 1);
    EXPECT_EQ(c.text.read_flag_bytes, 0x20);
    EXPECT_EQ(c.text.title_scenario, 7);
    EXPECT_EQ(str(c.initial_background.data()), "BLACK");
    EXPECT_EQ(c.initial_transition, 5);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(c.no_title_scenarios[size_t(i)], 100 + i);
    EXPECT_EQ(str(c.save_prefix.data()), "SAVE");
    EXPECT_EQ(c.thumbnail_code, 2);
    // ASSERT stops at the first wrong word, as one slip would make the words after it wrong too.
    for (size_t k = 0; k < 102; ++k) ASSERT_EQ(c.layout[k], test::golden_layout_word(k)) << k;
    // layout_word takes an offset, not an index. Word k stands at offset 1 + 2k, so the last word,
    // 101, is at 203.
    EXPECT_EQ(layout_word(c, kLayoutBarB + 24), test::golden_layout_word(101));
    EXPECT_EQ(str(c.hover_sound.data()), "HOV");
    EXPECT_EQ(str(c.select_sound.data()), "SEL");
    for (int i = 0; i < 52; ++i) {
        // One name in the file fills all three copies in the record.
        const NameRecord& n = c.names[size_t(i)];
        EXPECT_EQ(str(n.name.data()), test::numbered("N", i));
        EXPECT_EQ(str(n.current.data()), test::numbered("N", i));
        EXPECT_EQ(str(n.edit.data()), test::numbered("N", i));
        // The first byte is the highest: record 1 holds 1, 2, 3 and gives 0x010203.
        EXPECT_EQ(n.colour, (uint32_t(i) << 16) | (uint32_t(i + 1) << 8) | uint32_t(i + 2));
        EXPECT_EQ(str(c.speakers[size_t(i)].name.data()), test::numbered("S", i));
        EXPECT_EQ(c.speakers[size_t(i)].colour, (uint32_t(i + 3) << 16) | (uint32_t(i + 4) << 8) | uint32_t(i + 5));
    }
    for (int i = 0; i < 100; ++i) {
        const TransitionRecord& t = c.transitions[size_t(i)];
        EXPECT_EQ(t.mode, i % 5);
        // The file has a mask name just for mode 4, so records 4, 9, 14 and so on carry one and
        // the others must come out empty.
        EXPECT_EQ(str(t.mask.data()), i % 5 == 4 ? test::numbered("M", i) : "");
        EXPECT_EQ(t.duration, uint32_t(1000 + i));
        EXPECT_EQ(t.softness, i);
    }
    EXPECT_EQ(c.snow_option, 1);
    EXPECT_EQ(c.default_snow, 0);
    for (int i = 0; i < 100; ++i) {
        const SnowRecord& s = c.snow[size_t(i)];
        for (size_t k = 0; k < 3; ++k) {
            int kk = int(k);
            EXPECT_EQ(str(s.flake[k].data()), test::numbered("F", i) + "_" + std::to_string(k));
            // The file holds three layers, three densities, then minimum and maximum side by side
            // for each k, first speeds and then sways. For k = 2 the speeds are words 10 and 11
            // and the sways 16 and 17.
            EXPECT_EQ(s.layer[k], test::golden_snow_word(i, kk));
            EXPECT_EQ(s.density[k], test::golden_snow_word(i, 3 + kk));
            EXPECT_EQ(s.speed_min[k], test::golden_snow_word(i, 6 + 2 * kk));
            EXPECT_EQ(s.speed_max[k], test::golden_snow_word(i, 7 + 2 * kk));
            EXPECT_EQ(s.sway_min[k], test::golden_snow_word(i, 12 + 2 * kk));
            EXPECT_EQ(s.sway_max[k], test::golden_snow_word(i, 13 + 2 * kk));
            EXPECT_EQ(s.interval[k], uint32_t(33 + kk));
        }
        // The angles are 90, 91 and 92 degrees, and the flag is set for the middle one alone,
        // which is therefore turned round to 360 - 91 = 269 degrees.
        EXPECT_EQ(s.wind[0], 9000);
        EXPECT_EQ(s.wind[1], (360 - 91) * 100);
        EXPECT_EQ(s.wind[2], 9200);
    }
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(str(c.bgm[size_t(i)].name.data()), test::numbered("B", i));
        EXPECT_EQ(c.bgm[size_t(i)].loop_start, uint32_t(5000 + i));
    }
    // Five milliseconds for each unit of speed: 40 * 5 = 200.
    EXPECT_EQ(auto_ms_per_character(c.defaults.auto_speed), 200u);
    EXPECT_EQ(background_alpha(c.defaults.bg_opacity), 60u * 255u / 100u);
    // Neighbouring golden layout words differ by 2, so right is not left + 1 and the piece counts
    // as present.
    EXPECT_TRUE(frame1_present(c));
}

TEST(GameData, WriterReproducesTheFileItWasReadFrom) {
    std::vector<uint8_t> bytes = golden_file();
    bytes.push_back(0xAB);  // bytes after the last section are kept too
    GameDataFile f;
    ASSERT_TRUE(read_game_data_file(bytes.data(), bytes.size(), f));
    std::vector<uint8_t> out;
    write_game_data_file(f, out);
    // Covers the three tag bytes as well: the sections keep them although the parser ignores their
    // value.
    EXPECT_EQ(out, bytes);
}

TEST(GameData, TheFileTagIsNeverLookedAt) {
    std::vector<uint8_t> a = golden_file(), b = a;
    // A zero and a backslash are among the new bytes, so the tag must be skipped by length, not
    // read as a string with an end or escapes.
    b[0] = 0x00; b[1] = 0xFF; b[2] = '\\';
    GameConfig ca, cb;
    ASSERT_TRUE(parse_game_data(a.data(), a.size(), ca));
    ASSERT_TRUE(parse_game_data(b.data(), b.size(), cb));
    EXPECT_EQ(std::memcmp(&ca.window_title, &cb.window_title, sizeof ca.window_title), 0);
    // The last number of the last table agrees only if nothing in between has shifted.
    EXPECT_EQ(ca.bgm[99].loop_start, cb.bgm[99].loop_start);
}

// Strings: which fields decode escapes, and how the cut at a field's end works.
struct StringCase {
    const char* what;
    // Points at the raw section string to replace, so one test body serves all the fields;
    // loaded() finds the matching config field.
    std::string GameDataFile::*field;
    std::string raw;
    std::string expected;
};

class StringFields : public ::testing::TestWithParam<StringCase> {};

// Maps a raw section string to its parsed field. A member not compared here falls through to
// select_sound, so a case for another field needs its own line.
std::string loaded(const GameConfig& c, std::string GameDataFile::*field) {
    if (field == &GameDataFile::window_title) return c.window_title.data();
    if (field == &GameDataFile::short_title) return c.short_title.data();
    if (field == &GameDataFile::product_key) return c.product_key.data();
    if (field == &GameDataFile::default_font) return c.default_font.data();
    if (field == &GameDataFile::initial_background) return c.initial_background.data();
    if (field == &GameDataFile::save_prefix) return c.save_prefix.data();
    if (field == &GameDataFile::hover_sound) return c.hover_sound.data();
    return c.select_sound.data();
}

TEST_P(StringFields, AreDecodedAndCut) {
    const StringCase& tc = GetParam();
    GameDataFile f = golden_sections();
    f.*tc.field = tc.raw;
    GameConfig c = parse_sections(f);
    EXPECT_EQ(loaded(c, tc.field), tc.expected) << tc.what;
    // A string cut short in the config must still be passed over up to its zero in the file.
    // Otherwise this number, 5000 + 99 in the last record, would be wrong.
    EXPECT_EQ(c.bgm[99].loop_start, 5099u) << "the sections after the string stay in step";
}

const std::string k127(127, 'x');

// Two cuts apply to the escaped fields. The scratch keeps 127 raw bytes before escapes are
// decoded, so a \S after 127 letters is lost whole; the field's own capacity cuts the result.
// Double-byte characters count as units in both steps: in 95 5C the second byte is not a
// backslash, so the S after it stays, while 1F cannot be a second byte, so 95 stands alone and the
// \S that follows is decoded. Ten letters and a double-byte character need 12 bytes, so an 11-byte
// field drops the character whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringFields,
    ::testing::Values(
        StringCase{"\\S is a space", &GameDataFile::window_title, "A\\SB", "A B"},
        StringCase{"\\s is a space", &GameDataFile::short_title, "A\\sB\\s", "A B "},
        StringCase{"\\n stays", &GameDataFile::window_title, "A\\nB", "A\\nB"},
        StringCase{"a trailing backslash stays", &GameDataFile::window_title, "AB\\", "AB\\"},
        StringCase{"0x5C second byte is part of the character", &GameDataFile::window_title, "\x95\x5CS", "\x95\x5CS"},
        StringCase{"a lead byte before a non-trail byte is single", &GameDataFile::window_title, "\x95\x1F\\S",
                   "\x95\x1F "},
        StringCase{"\\\\ stays in a title", &GameDataFile::window_title, "a\\\\b", "a\\\\b"},
        StringCase{"\\\\ becomes one in the product key", &GameDataFile::product_key, "a\\\\b\\\\\\\\", "a\\b\\\\"},
        StringCase{"\\S in the product key", &GameDataFile::product_key, "a\\Sb", "a b"},
        StringCase{"font is escaped", &GameDataFile::default_font, "MS\\SGothic", "MS Gothic"},
        StringCase{"choice sounds are escaped", &GameDataFile::hover_sound, "SE\\S1", "SE 1"},
        StringCase{"background name is plain", &GameDataFile::initial_background, "A\\SB", "A\\SB"},
        StringCase{"save prefix is plain", &GameDataFile::save_prefix, "A\\SB", "A\\SB"},
        StringCase{"title over 127 bytes is cut by the scratch", &GameDataFile::window_title, std::string(200, 'x'),
                   k127},
        StringCase{"escapes after the scratch cut are lost", &GameDataFile::window_title, k127 + "\\S", k127},
        StringCase{"save prefix holds 11 bytes", &GameDataFile::save_prefix, "ABCDEFGHIJKLMNOP", "ABCDEFGHIJK"},
        StringCase{"a double-byte character is not split", &GameDataFile::save_prefix, "ABCDEFGHIJ\x95\x5C",
                   "ABCDEFGHIJ"},
        StringCase{"product key holds 104 bytes", &GameDataFile::product_key, std::string(120, 'k'),
                   std::string(104, 'k')},
        StringCase{"the select sound holds 11 bytes", &GameDataFile::select_sound, "0123456789ABC",
                   "0123456789A"}));

TEST(GameData, TheLongestProductKeyStillFitsTheRegistryKey) {
    GameDataFile f = golden_sections();
    f.product_key = std::string(300, 'k');
    GameConfig c = parse_sections(f);
    std::string key = c.registry_key.data();
    // The prefix is 23 characters long, so with 104 of the key the result has 127.
    EXPECT_EQ(key, "Software\\Studio Quelon\\" + std::string(104, 'k'));
    // Strictly less, to leave room for the ending zero.
    EXPECT_LT(key.size(), c.registry_key.size());
}

TEST(GameData, NameTablesReadInlineUpTo79Bytes) {
    GameDataFile f = golden_sections();
    // 150 is over both limits, so a scratch of 127 could not be told from the field's cut here;
    // the speaker's 90 below lies between the two.
    f.names[3].name = std::string(150, 'n');  // no scratch in between: only the field's capacity counts
    f.speakers[51].name = std::string(90, 's');
    GameConfig c = parse_sections(f);
    EXPECT_EQ(str(c.names[3].name.data()), std::string(79, 'n'));
    EXPECT_EQ(str(c.names[3].edit.data()), std::string(79, 'n'));
    EXPECT_EQ(str(c.speakers[51].name.data()), std::string(79, 's'));
    // The next record reads normally, so the part of the long name that was cut off was still
    // passed over.
    EXPECT_EQ(str(c.names[4].name.data()), "N4");
}

// Looks at the written bytes as well as the parsed result, because a reader and writer that both
// handled an empty name in other modes would agree with each other.
TEST(GameData, OnlyMaskTransitionsCarryAMaskName) {
    GameDataFile f = golden_sections();
    f.transitions[0] = RawTransition{4, "IRIS", 800, 32};
    f.transitions[1] = RawTransition{2, "", 0x01020304, 9};
    f.transitions[2] = RawTransition{4, "VERYLONGMASKNAME", 5, 6};
    std::vector<uint8_t> bytes;
    write_game_data_file(f, bytes);
    // Record 1 in the file: mode 2 followed at once by its duration.
    size_t at = 0;
    // The five compared bytes include the name's ending zero. Past them come four bytes of
    // duration and one of softness, so i + 10 is the mode byte of record 1.
    for (size_t i = 0; i + 6 <= bytes.size(); ++i)
        if (!std::memcmp(&bytes[i], "IRIS\0", 5)) { at = i + 5 + 5; break; }
    // 0 means the name was not found, since a real hit gives at least 10.
    ASSERT_NE(at, 0u);
    EXPECT_EQ(bytes[at], 2);
    // The high byte of 0x01020304. An empty mask name would have put a zero byte here.
    EXPECT_EQ(bytes[at + 1], 0x01);
    GameConfig c;
    ASSERT_TRUE(parse_game_data(bytes.data(), bytes.size(), c));
    EXPECT_EQ(str(c.transitions[0].mask.data()), "IRIS");
    EXPECT_EQ(c.transitions[0].duration, 800u);
    EXPECT_EQ(c.transitions[0].softness, 32);
    EXPECT_EQ(str(c.transitions[1].mask.data()), "");
    EXPECT_EQ(c.transitions[1].duration, 0x01020304u);
    EXPECT_EQ(c.transitions[1].softness, 9);
    // A mask name is cut to 8 bytes, and the duration after it still reads as 5.
    EXPECT_EQ(str(c.transitions[2].mask.data()), "VERYLONG");
    EXPECT_EQ(c.transitions[2].duration, 5u);
}

TEST(GameData, WindAnglesInHundredthsOfADegree) {
    struct Case { uint8_t flag; uint16_t angle; int32_t stored; };
    // With flag 0 the angle is multiplied by 100; with a nonzero flag, 7 as well as 1, it is first
    // taken from 360. The result is not brought back into one turn: 0 with a flag gives 36000, and
    // 400 gives (360 - 400) * 100 = -4000, so the stored value must be signed.
    const Case cases[] = {{1, 90, 27000}, {0, 90, 9000}, {7, 0, 36000}, {0, 360, 36000}, {1, 400, -4000}};
    for (const Case& tc : cases) {
        GameDataFile f = golden_sections();
        f.snow[42].systems[2].wind_flag = tc.flag;
        f.snow[42].systems[2].wind_angle = tc.angle;
        GameConfig c = parse_sections(f);
        EXPECT_EQ(c.snow[42].wind[2], tc.stored) << int(tc.flag) << " " << tc.angle;
    }
}

TEST(GameData, FramePieceOneIsAbsentWhenRightIsLeftPlusOne) {
    struct Case { uint16_t left, right; bool present; };
    // The sum wraps at 16 bits: 65535 + 1 is 0, so 65535 and 0 mean absent, while 65534 and 0 do
    // not. A right edge equal to the left or below it still counts as present.
    const Case cases[] = {{5, 6, false},    {0, 1, false}, {65535, 0, false}, {5, 5, true},
                          {0, 540, true},   {6, 5, true},  {65534, 0, true},  {0, 65535, true}};
    for (const Case& tc : cases) {
        GameDataFile f = golden_sections();
        // Turns the layout offset into a word index, the reverse of 1 + 2k; the right edge is the
        // word after the left one.
        f.layout[(kLayoutFrame1Source - 1) / 2] = tc.left;
        f.layout[(kLayoutFrame1Source + 1) / 2] = tc.right;
        GameConfig c = parse_sections(f);
        EXPECT_EQ(frame1_present(c), tc.present) << tc.left << ".." << tc.right;
        // The rectangle keeps its stored edge even when the piece is absent, so callers have to
        // ask frame1_present.
        EXPECT_EQ(layout_rect(c, kLayoutFrame1Source).right, tc.right);
    }
}

TEST(GameData, DerivedSettings) {
    struct Case { uint8_t opacity, auto_speed; uint32_t alpha, per_char; };
    // Opacity is a percentage rounded down and held at 100: 50 gives 12750 / 100 = 127, and 101
    // gives 255 like 100. The speed has no such limit, so 255 gives 255 * 5 = 1275.
    const Case cases[] = {{0, 0, 0, 0}, {100, 100, 255, 500}, {50, 1, 127, 5}, {101, 7, 255, 35}, {255, 255, 255, 1275}};
    for (const Case& tc : cases) {
        EXPECT_EQ(background_alpha(tc.opacity), tc.alpha) << int(tc.opacity);
        EXPECT_EQ(auto_ms_per_character(tc.auto_speed), tc.per_char) << int(tc.auto_speed);
    }
}

TEST(GameData, TruncatedFilesFailWithoutReadingPastTheEnd) {
    const std::vector<uint8_t> bytes = golden_file();
    // Shared by all the cuts and by the whole file at the end, so that last parse also has to
    // succeed on a config that went through failed ones.
    GameConfig c;
    // Every cut through the head sections and the first records, then a spread
    // through the tables and every cut in the last record.
    std::vector<size_t> cuts;
    // The last record is 8 bytes, "B99" with its zero and a four-byte number, and the final
    // condition takes the last 15 cuts.
    for (size_t n = 0; n < bytes.size(); ++n)
        if (n < 600 || n % 13 == 0 || n + 16 > bytes.size()) cuts.push_back(n);
    for (size_t n : cuts) {
        // A copy of exactly n bytes, so that a read past its end is seen by the sanitizer.
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(n));
        ASSERT_FALSE(parse_game_data(cut.data(), cut.size(), c)) << n;
    }
    // Shows that the failures above came from the cuts and not from the file itself.
    EXPECT_TRUE(parse_game_data(bytes.data(), bytes.size(), c));
}

TEST(GameData, TruncationNamesTheSection) {
    const std::vector<uint8_t> bytes = golden_file();
    struct Case { size_t size; const char* section; };
    // Each size falls inside the named section of the golden file. The title, for example, starts
    // at offset 4 after the tag and one byte and takes 11 bytes with its zero, so 9 cuts it; the
    // layout block runs from 91 to 294, so 200 cuts that.
    const Case cases[] = {{2, "file tag"},
                          {9, "window title"},
                          {60, "initial background name"},
                          {200, "layout block"},
                          {bytes.size() - 1, "BGM table (record 99)"}};
    for (const Case& tc : cases) {
        GameConfig c;
        Status st = parse_game_data(bytes.data(), tc.size, c);
        ASSERT_FALSE(st) << tc.size;
        const std::string lead = std::string("ends inside the ") + tc.section + " at offset ";
        ASSERT_EQ(st.message().substr(0, lead.size()), lead) << st.message();
        // The number after the lead is the reported offset. The exact value is left open, but it
        // may not lie beyond the bytes given.
        EXPECT_LE(std::stoul(st.message().substr(lead.size())), tc.size) << st.message();
    }
}

}  // namespace
}  // namespace q
