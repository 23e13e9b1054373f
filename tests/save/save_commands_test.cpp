// The save and load commands on an engine with the test stand-ins: the slot
// header, the load's failures, cover and sound posts, its two phases and the
// busy test, the thumbnails and the return to the title.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "engine/engine.h"
#include "engine/save/capture.h"
#include "engine/script/saved_context.h"
#include "engine/graphics/cover.h"
#include "engine/script/save_flow.h"
#include "engine/save/slot_file.h"
#include "engine/script/context_busy.h"
#include "script/flow_fixture.h"
#include "tools/mcg_encode.h"

namespace q {
namespace {

using test::Script;

// An engine whose clock stands at 5000 and whose transition records give the tests their times:
// record 0 is a cut of 0 ms, record 2 runs mode 2 for 500 ms. A cover started with record 2 is
// therefore fully in at 5500. Scenario 901 is set as the load screen, which LoadFlow relies on.
struct SaveEngine : test::FlowEngine {
    SaveEngine() {
        GameConfig& c = eng->res.config;
        std::strcpy(c.save_prefix.data(), "TEST");
        std::strcpy(c.window_title.data(), "Title");
        c.thumbnail_code = 2;
        c.transitions[0] = {0, {}, 0, 0};
        c.transitions[2] = {2, {}, 500, 0};
        c.layout[1] = 901;  // load screen
        std::filesystem::create_directories(folder.disc(0) / "MCG");
        eng->res.paths.mcg = folder.disc(0).string() + "/MCG/";
        // The clock and the tick time are set together; tests that move time on must move both.
        clock.now = 5000;
        eng->game.tick_time = 5000;
    }

    std::string slot_file(uint16_t slot) const { return slot_path(*eng, slot); }

    // Writes slot `slot` from a capture of the current state.
    void write_slot(uint16_t slot, uint32_t resume) {
        capture_save(eng->save, eng->res.config.thumbnail_code, eng->gfx.frame.data(), main_context_state(eng->script, resume));
        ASSERT_TRUE(write_captured_slot(eng->save, slot_file(slot), {2026, 12, 18, 21, 30, 15}));
        // Leaves no ready capture behind, so the state saved here is not mistaken for one that the
        // tested script made.
        eng->save.capture_ready = false;
    }

    void raw_slot(uint16_t slot, std::vector<uint8_t> bytes) { test::write_all(slot_file(slot), bytes); }

    const std::vector<test::RecordingBoxes::Shown>& shown() const { return boxes.shown; }
};

// Builds the load command: slot number, cover name, then the index of a transition record. With
// SaveEngine's table only 0 (cut) and 2 (500 ms) are filled in.
Script load_slot(uint16_t slot, const char* cover, uint8_t transition) {
    Script s;
    s.op(0xC3).word(slot).str(cover).byte(transition);
    return s;
}

TEST(ReadSlotHeader, MissingSlotZeroesAllSevenVariables) {
    SaveEngine t;
    // The variables start at 5 so that a 0 afterwards proves the command wrote it.
    for (int v = 1; v <= 7; ++v) t.var(uint32_t(v)) = 5;
    Script s;
    s.op(0xC4).word(8);
    for (uint16_t v = 1; v <= 7; ++v) s.u16(v);
    t.start(s);
    t.step();
    for (int v = 1; v <= 7; ++v) EXPECT_EQ(t.var(uint32_t(v)), 0) << v;
}

TEST(ReadSlotHeader, PresentSlotGivesItsDate) {
    SaveEngine t;
    t.write_slot(8, 2);
    Script s;
    s.op(0xC4).word(8);
    for (uint16_t v = 1; v <= 7; ++v) s.u16(v);
    t.start(s);
    t.step();
    // The first variable tells that the slot exists; the other six are the date and time that
    // write_slot passed, from year to second.
    const int32_t want[7] = {1, 2026, 12, 18, 21, 30, 15};
    for (int v = 1; v <= 7; ++v) EXPECT_EQ(t.var(uint32_t(v)), want[v - 1]) << v;
}

// A slot that cannot be written (here its name is taken by a folder) is told to
// the player in a box, and the reason is reported; the game goes on and the
// old slot, if any, stays.
TEST(WriteSlot, AFailedWriteShowsABoxAndTheReason) {
    SaveEngine t;
    std::filesystem::create_directories(t.slot_file(3));
    // One capture serves both save commands below. Slot 3 fails and slot 4 succeeds, so a failed
    // write must not use the capture up.
    capture_save(t.eng->save, 2, t.eng->gfx.frame.data(), main_context_state(t.eng->script, 2));
    // Error output is captured from here until after the steps, and has to be fetched before the
    // first ASSERT that could leave the test.
    testing::internal::CaptureStderr();
    t.start(Script().op(0xC1).word(3).op(0xC1).word(4));
    t.step(2);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(t.shown().size(), 1u) << "slot 4 was written";
    EXPECT_EQ(t.shown()[0].text, "ERROR : CMD_SAVE : " + t.slot_file(3) + "に書き込めません｡");
    EXPECT_EQ(t.shown()[0].caption, "Title");
    EXPECT_FALSE(t.eng->session.halt) << "the game goes on";
    EXPECT_NE(err.find("TEST0003.SAV: is not a regular file"), std::string::npos) << err;
    uint32_t not_kept = 0;
    const std::vector<std::string> reports = reported_lines(t.eng->reports, not_kept);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("the slot keeps its old contents"), std::string::npos) << reports[0];
    // Two saves were tried, but only the one that reached its file is counted.
    EXPECT_EQ(t.eng->save.writes, 1u);
}

// The temporary files of slot and system saves whose writer died are removed
// when the system save is loaded; others (a live writer's, not a save's) stay.
TEST(WriteSlot, TemporaryFilesOfSavesCutShortGoAtTheNextStart) {
    SaveEngine t;
    const std::filesystem::path sav = t.folder.disc(0) / "SAV";
    // The first two names are a save's name plus .tmp and a six-character ending, and are to go.
    // The third does not belong to a save and the fourth has nothing after .tmp, so both stay.
    for (const char* n : {"TEST0001.SAV.tmpAb12Cd", "QUELON34.SAV.tmp000000", "NOTES.TXT.tmpAb12Cd", "TEST0002.SAV.tmp"})
        test::write_all((sav / n).string(), {1, 2, 3});
    const std::string held = (sav / "TEST0005.SAV.tmpLive00").string();
    test::write_all(held, {1});
    // A flock belongs to the open file, not to the process, so this lock also holds against a
    // second open made by the engine in the same process. It must be kept until create_save has
    // returned.
    int fd = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);  // as a writer at work holds it
    testing::internal::CaptureStderr();
    t.create_save();
    const std::string err = testing::internal::GetCapturedStderr();
    ::close(fd);
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(sav)) left.push_back(e.path().filename().string());
    // A directory iterator gives names in no fixed order, so they are sorted before the
    // comparison.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"NOTES.TXT.tmpAb12Cd", "QUELON34.SAV", "TEST0002.SAV.tmp",
                                              "TEST0005.SAV.tmpLive00"}));
    // The report lists the names sorted: QUELON34 comes first although TEST0001 was written first.
    EXPECT_NE(err.find("removed 2 temporary file(s) of saves cut short: QUELON34.SAV.tmp000000, TEST0001.SAV.tmpAb12Cd"),
              std::string::npos)
        << err;
}

TEST(LoadSlot, FailuresShowTheirMessageAndClose) {
    struct Case {
        const char* what;
        std::vector<uint8_t> file;  // empty: no file
        const char* text;
    } cases[] = {
        {"missing", {}, "ERROR : CMD_LOAD : セーブデータが見つかりません｡"},
        {"two bytes", {'S', 'A'}, "ERROR : CMD_LOAD : セーブデータを読み込めません｡"},
        {"code 6", std::vector<uint8_t>(1272177, 0), "ERROR : CMD_LOAD : セーブデータが壊れています｡"},
        {"short", std::vector<uint8_t>(120176, 0), "ERROR : CMD_LOAD : セーブデータが壊れています｡"},
    };
    // Byte 3 is the thumbnail code. The third case gets the code 6, while the fourth gets the
    // game's own code 2, so that it fails for its length alone.
    cases[2].file[3] = 6;
    cases[3].file[3] = 2;
    for (const Case& c : cases) {
        // Each case needs a new engine, because a failed load halts the session and asks for the
        // exit.
        SaveEngine t;
        if (!c.file.empty()) t.raw_slot(4, c.file);
        t.start(load_slot(4, "white", 0));
        t.step();
        ASSERT_EQ(t.shown().size(), 1u) << c.what;
        EXPECT_EQ(t.shown()[0].text, c.text) << c.what;
        EXPECT_EQ(t.shown()[0].caption, "Title") << c.what;
        EXPECT_TRUE(t.eng->session.halt) << c.what;
        EXPECT_TRUE(t.eng->session.forced_exit) << c.what;
        EXPECT_FALSE(t.eng->save.load_pending) << c.what;
    }
}

TEST(LoadSlot, PlainCoversInAnyCase) {
    struct Case {
        const char* name;
        // Black is 0 in all four bytes, the top one too, whereas white has the top byte set.
        uint32_t pixel;
    } cases[] = {{"white", 0xFFFFFFFFu}, {"WHITE", 0xFFFFFFFFu}, {"Black", 0u}, {"bLaCk", 0u}};
    for (const Case& c : cases) {
        SaveEngine t;
        t.write_slot(1, 2);
        t.eng->gfx.slots[kCoverSlot].buffer.reserve(16);
        // Fills the start of the cover's buffer with 0x5A, so a black cover that was never painted
        // would show 0x5A5A5A5A at its first pixel instead of 0.
        std::memset(t.eng->gfx.slots[kCoverSlot].buffer.data(), 0x5A, 16);
        t.start(load_slot(1, c.name, 2));
        t.step();
        const ImageSlot& s = t.eng->gfx.slots[kCoverSlot];
        ASSERT_TRUE(s.shown) << c.name;
        EXPECT_EQ(s.width, 640u);
        EXPECT_EQ(s.height, 480u);
        EXPECT_EQ(s.pixels[0], c.pixel) << c.name;
        // The last pixel shows that the fill covers all 640 x 480 and not just the first rows.
        EXPECT_EQ(s.pixels[kScreenPixels - 1], c.pixel) << c.name;
        EXPECT_TRUE(s.in_transition);
        EXPECT_TRUE(s.draw_enable);
        EXPECT_FALSE(s.outgoing);
        // A plain cover runs on the system layer at once: mode and duration come from record 2,
        // the start from the tick time of 5000.
        const Layer& L = t.eng->gfx.layers[kSystemLayer];
        EXPECT_EQ(L.tr.active_mode, 2);
        EXPECT_EQ(L.tr.duration, 500u);
        EXPECT_EQ(L.tr.start_time, 5000u);
        EXPECT_TRUE(t.eng->gfx.system_layer_active);
        EXPECT_TRUE(t.shown().empty());
    }
}

// A name other than white or black is looked up as a picture in the MCG folder. It then goes the
// way of an ordinary picture: into the layer that is current, as a pending transition, while the
// cover slot stays hidden. The load itself is pending all the same.
TEST(LoadSlot, APictureCoverLoadsIntoTheCurrentLayerWithoutASystemTransition) {
    SaveEngine t;
    t.write_slot(1, 2);
    std::vector<uint32_t> px(64 * 48, 0xFF102030u);
    std::vector<uint8_t> mcg;
    auto mcg_made = tool::encode_mcg({64, 48, px.data()}, {});
    ASSERT_TRUE(mcg_made);
    mcg = std::move(*mcg_made);
    test::write_all(t.folder.disc(0) / "MCG" / "Cover.mcg", mcg);
    t.eng->gfx.current_layer = 140;
    t.start(load_slot(1, "Cover", 2));
    t.step();
    EXPECT_TRUE(t.shown().empty()) << (t.shown().empty() ? "" : t.shown()[0].text);
    EXPECT_FALSE(t.eng->gfx.slots[kCoverSlot].shown);
    const Layer& L = t.eng->gfx.layers[140];
    EXPECT_TRUE(L.tr.pending);
    EXPECT_EQ(L.tr.pending_mode, 2);
    const ImageSlot& back = t.eng->gfx.slots[size_t(t.eng->gfx.current_slot)];
    // Each layer owns two neighbouring slots, so layer 140 has slots 280 and 281, and halving
    // either gives 140.
    EXPECT_EQ(t.eng->gfx.current_slot / 2, 140);
    EXPECT_TRUE(back.shown);
    EXPECT_EQ(back.width, 64u);
    EXPECT_TRUE(t.eng->save.load_pending);
}

TEST(LoadSlot, SoundIsStoppedForACutAndFadedOtherwise) {
    // The same record that brings in the cover decides about the sound: 0 posts a stop on every
    // channel, 2 posts a fade-out over its 500 ms. Exactly one of the two requests may be posted.
    for (uint8_t transition : {0, 2}) {
        SaveEngine t;
        t.write_slot(1, 2);
        t.start(load_slot(1, "black", transition));
        t.step();
        for (const SoundChannel& c : t.eng->sound.channels) {
            EXPECT_EQ(c.request[size_t(SoundRequest::FadeOut)], transition ? 1u : 0u);
            EXPECT_EQ(c.request[size_t(SoundRequest::Stop)], transition ? 0u : 1u);
            if (transition) {
                EXPECT_EQ(c.duration, 500u);
            }
        }
    }
}

// The story in scenario 0; slot 1 saved at its position 2 with V[3] = 42; then
// the load screen (scenario 901) loads it.
struct LoadFlow : SaveEngine {
    explicit LoadFlow(uint8_t transition) {
        Script story;
        story.op(0x10).u16(3).op(0x12).u32(43).op(0x09).dword(100000);
        folder.scenario(0, story.bytes());
        var(3) = 42;
        main().scenario = 0;
        load_scenario_until_done(*eng, kMainContext);
        main().position = 2;
        main().active = true;
        // The slot keeps V[3] = 42 and position 2. The lines after it change the live values to 7
        // and 10, so a restore can be told from a state that was just left alone.
        write_slot(1, 2);
        var(3) = 7;
        // 20001 is a scratch variable; its 9 must be gone after the restore, not kept from the old
        // game.
        var(20001) = 9;
        main().position = 10;
        Script screen = load_slot(1, "white", transition);
        screen.op(0x09).dword(1000).op(0x05);
        // Starting the screen as scenario 901 in the secondary context is what makes it the load
        // screen. The single step after it runs the load command only, so the screen's wait and
        // its end are still to come.
        start(screen, 901, kSecondaryContext);
        step(1, kSecondaryContext);
    }
    // Moves time and serves the save phases without running any script command, so a change seen
    // after it comes from save_after_commands.
    void tick_at(uint32_t now) {
        clock.now = now;
        eng->game.tick_time = now;
        save_after_commands(*eng);
    }
};

TEST(LoadFlowTest, RestoresOnceTheCoverDurationHasPassed) {
    LoadFlow t(2);
    ASSERT_TRUE(t.eng->save.load_pending);
    EXPECT_TRUE(context_busy(*t.eng, kMainContext));
    EXPECT_TRUE(context_busy(*t.eng, kSecondaryContext)) << "the load screen waits for the restore";
    // The cover began at 5000 and takes 500 ms: at 5499 the old V[3] = 7 must still be there, at
    // 5500 the restore is due.
    t.tick_at(5499);
    EXPECT_TRUE(t.eng->save.load_pending);
    EXPECT_EQ(t.var(3), 7);
    t.tick_at(5500);
    EXPECT_FALSE(t.eng->save.load_pending);
    EXPECT_TRUE(t.eng->save.restored);
    EXPECT_EQ(t.var(3), 42);
    EXPECT_EQ(t.var(20001), 0) << "scratch variables are cleared";
    EXPECT_EQ(t.main().position, 2u);
    EXPECT_TRUE(context_busy(*t.eng, kMainContext)) << "the story waits for the load screen";
    EXPECT_FALSE(context_busy(*t.eng, kSecondaryContext));
    EXPECT_EQ(t.eng->save.channel_closes, 1u);
}

// Stops at the first field without a request. It tells only that the request is set, not that a
// commit has taken place.
bool every_field_asked_to_commit(const FieldState& f) {
    for (const TextField& field : f.fields)
        if (!field.commit_request) return false;
    return true;
}

TEST(LoadFlowTest, TheRestoreAsksEveryTextFieldToCommitFirst) {
    LoadFlow t(2);
    t.tick_at(5499);
    EXPECT_FALSE(every_field_asked_to_commit(t.eng->fields)) << "not before the cover is in";
    t.tick_at(5500);
    EXPECT_TRUE(every_field_asked_to_commit(t.eng->fields));
}

TEST(LoadFlowTest, APageOfTheOldGameWaitingForAClickDoesNotHoldTheRestoredOne) {
    // With a cut the restore is due at 5000 already, so one tick without moving the clock is
    // enough. The page wait is set after the load command has run, or it would belong to a
    // different moment.
    LoadFlow t(0);
    t.eng->text.msg.waiting = true;  // the load was taken at a page wait
    t.eng->text.msg.text_shown = true;
    t.tick_at(5000);
    ASSERT_TRUE(t.eng->save.restored);
    EXPECT_FALSE(t.eng->text.msg.waiting);
    EXPECT_TRUE(t.eng->text.msg.new_page_request) << "the restored story's next text starts a page";
    // While restored is set, the story is busy because of the load screen. Clearing it leaves the
    // page wait as the thing under test.
    t.eng->save.restored = false;  // as when the load screen has ended
    EXPECT_FALSE(context_busy(*t.eng, kMainContext));
}

TEST(LoadFlowTest, ACutRestoresInTheNextTick) {
    LoadFlow t(0);
    // The time is still that of the load command: a duration of 0 is over as soon as the phases
    // are served.
    t.tick_at(5000);
    EXPECT_TRUE(t.eng->save.restored);
    EXPECT_EQ(t.var(3), 42);
}

TEST(LoadFlowTest, TheLoadScreensEndLetsTheCoverGiveWay) {
    LoadFlow t(2);
    t.tick_at(5500);
    t.step(2, kSecondaryContext);  // the wait is skipped past, then the end
    // The wait is ended by hand, so the next step reaches the screen's last command while the
    // clock stays at 5500.
    t.eng->script.contexts[kSecondaryContext].waits[0].active = false;
    t.step(1, kSecondaryContext);
    ASSERT_FALSE(secondary_running(t.eng->script));
    EXPECT_FALSE(t.eng->save.restored);
    EXPECT_TRUE(t.eng->save.closing);
    EXPECT_FALSE(context_busy(*t.eng, kMainContext)) << "the story resumes during the closing transition";
    const ImageSlot& cover = t.eng->gfx.slots[kCoverSlot];
    EXPECT_TRUE(cover.outgoing);
    // The closing transition is timed from closing_start, not from the load: it is still there
    // after 499 ms and gone after 500, together with the cover and the system layer.
    t.tick_at(t.eng->save.closing_start + 499);
    EXPECT_TRUE(t.eng->save.closing);
    t.tick_at(t.eng->save.closing_start + 500);
    EXPECT_FALSE(t.eng->save.closing);
    EXPECT_FALSE(t.eng->gfx.system_layer_active);
    EXPECT_FALSE(t.eng->gfx.slots[kCoverSlot].shown);
}

// With no secondary context running there is no load screen to wait for, so the restored state
// passes to closing within the same call.
TEST(LoadFlowTest, AStoryLoadWithoutALoadScreenGoesOnAtOnce) {
    SaveEngine t;
    Script story = load_slot(1, "black", 0);
    story.op(0x09).dword(100000);
    t.start(story);
    // The slot is written after start, so the capture holds this very story as the state to come
    // back to.
    t.write_slot(1, 2);
    t.step();
    save_after_commands(*t.eng);
    EXPECT_FALSE(t.eng->save.restored);
    EXPECT_TRUE(t.eng->save.closing);
    EXPECT_FALSE(context_busy(*t.eng, kMainContext));
}

TEST(Thumbnails, FailuresNameTheirCommandAndPath) {
    struct Case {
        uint16_t op;
        const char* name;
    } cases[] = {{0xC5, "CMD_THUMBLOAD1"}, {0xC6, "CMD_THUMBLOAD2"}, {0xC7, "CMD_THUMBDISP1"}, {0xC8, "CMD_THUMBDISP2"}};
    for (const Case& c : cases) {
        SaveEngine t;
        Script s;
        // Slot 12 was not written, so each of the four commands fails on its file. The operands
        // still have to be complete, or the script would be read wrongly.
        s.op(c.op).word(12).byte(131);
        // Only 0xC6 and 0xC8 carry a position, as two dwords between the layer and the transition.
        if (c.op == 0xC6 || c.op == 0xC8) s.dword(10).dword(20);
        s.byte(0);
        t.start(s);
        t.step();
        ASSERT_EQ(t.shown().size(), 1u) << c.name;
        EXPECT_EQ(t.shown()[0].text, std::string("ERROR : ") + c.name + " : " + t.slot_file(12) + "を読み込めません｡");
        EXPECT_NE(t.shown()[0].text.find("TEST0012.SAV"), std::string::npos);
        EXPECT_TRUE(t.eng->session.halt);
    }
}

// The two commands put the same picture into the same layer and differ in the start: 0xC6 leaves
// the transition pending until a commit, 0xC8 starts it at the current tick time.
TEST(Thumbnails, LoadWaitsForACommitAndShowStartsAtOnce) {
    for (uint16_t op : {0xC6, 0xC8}) {
        SaveEngine t;
        // Four frame pixels each way make one thumbnail pixel (640 / 4 = 160, 480 / 4 = 120). One
        // pixel of 0x80 among sixteen gives 128 / 16 = 8 in each colour.
        t.eng->gfx.frame[0] = 0xFF808080u;  // bottom-left block of the 4x4 average
        t.write_slot(3, 2);
        Script s;
        s.op(op).word(3).byte(131).dword(10).dword(20).byte(2);
        t.start(s);
        t.step();
        ASSERT_TRUE(t.shown().empty());
        const Layer& L = t.eng->gfx.layers[131];
        const ImageSlot& B = t.eng->gfx.slots[size_t(t.eng->gfx.current_slot)];
        EXPECT_EQ(t.eng->gfx.current_slot / 2, 131) << "immediate layer operands are stored zero-based";
        EXPECT_TRUE(B.shown);
        EXPECT_EQ(B.width, 160u);
        EXPECT_EQ(B.height, 120u);
        EXPECT_EQ(B.base_x, 10u);
        EXPECT_EQ(B.base_y, 20u);
        EXPECT_EQ(B.pixels[0], 0x00080808u) << "128 / 16, top byte 0";
        if (op == 0xC6) {
            EXPECT_TRUE(L.tr.pending);
            EXPECT_FALSE(B.draw_enable) << "shown only when a commit starts the transition";
        } else {
            EXPECT_FALSE(L.tr.pending);
            EXPECT_TRUE(B.draw_enable);
            EXPECT_TRUE(B.in_transition);
            EXPECT_EQ(L.tr.active_mode, 2);
            EXPECT_EQ(L.tr.start_time, 5000u);
        }
    }
}

// Starts a story in scenario 3 and serves the request to return to the title, so the first phase
// (cover and sound) is done when the constructor ends. The second phase, the change to scenario 7,
// is left for the test to run through save_after_commands.
struct TitleFlow : SaveEngine {
    explicit TitleFlow(uint8_t transition) {
        GameConfig& c = eng->res.config;
        c.text.title_scenario = 7;
        c.initial_transition = transition;
        std::strcpy(c.initial_background.data(), "Black");
        Script title;
        title.op(0x09).dword(100000);
        folder.scenario(7, title.bytes());
        Script story;
        story.op(0x09).dword(100000);
        start(story, 3);
        // 20005 is a scratch variable and must be cleared by the return; variable 5 is the story's
        // and must survive it.
        var(20005) = 4;
        var(5) = 6;
        eng->game.title_return_request = true;
        serve_title_return_request(*eng);
    }
};

TEST(TitleReturn, ACutStillPostsFadeOutsOfZero) {
    TitleFlow t(0);
    EXPECT_TRUE(t.eng->save.title_pending);
    EXPECT_FALSE(t.eng->game.title_return_request);
    for (const SoundChannel& c : t.eng->sound.channels) {
        // This differs from the load command, which posts a stop when its transition is a cut.
        EXPECT_EQ(c.request[size_t(SoundRequest::FadeOut)], 1u) << "a fade-out, not a stop";
        EXPECT_EQ(c.request[size_t(SoundRequest::Stop)], 0u);
        EXPECT_EQ(c.duration, 0u);
    }
    EXPECT_EQ(t.eng->gfx.slots[kCoverSlot].pixels[0], 0u) << "the initial background BLACK";
    // With 0 ms the cover is in at once, so the first call changes to the title and sets
    // title_reveal; it takes a second call to end the reveal.
    save_after_commands(*t.eng);
    EXPECT_EQ(t.main().scenario, 7);
    EXPECT_EQ(t.main().position, 2u);
    EXPECT_EQ(t.var(20005), 0);
    EXPECT_EQ(t.var(5), 6) << "the story's own variables stay";
    EXPECT_FALSE(t.eng->save.title_pending);
    EXPECT_TRUE(t.eng->save.title_reveal);
    save_after_commands(*t.eng);
    EXPECT_FALSE(t.eng->save.title_reveal) << "a reveal of 0 ms ends in the next tick";
    EXPECT_FALSE(t.eng->gfx.system_layer_active);
}

TEST(TitleReturn, TheFirstPhaseAsksEveryTextFieldToCommit) {
    TitleFlow t(2);
    EXPECT_TRUE(every_field_asked_to_commit(t.eng->fields));
}

TEST(TitleReturn, ThePageWaitingWhenThePlayerLeftDoesNotHoldTheTitle) {
    TitleFlow t(0);
    // Set after the constructor, so the wait is in force when the second phase changes to the
    // title.
    t.eng->text.msg.waiting = true;  // ﾀｲﾄﾙ was chosen at a page wait
    t.eng->text.msg.text_shown = true;
    save_after_commands(*t.eng);
    EXPECT_EQ(t.main().scenario, 7);
    EXPECT_FALSE(t.eng->text.msg.waiting);
    EXPECT_FALSE(context_busy(*t.eng, kMainContext)) << "the title runs without a click";
}

TEST(TitleReturn, AnUnreadPageStillBeingRevealedEndsAndTheTitleWritesOnANewPage) {
    TitleFlow t(0);
    MessageState& m = t.eng->text.msg;
    m.text_shown = m.stepwise = true;  // ﾀｲﾄﾙ was chosen while an unread page was being revealed
    m.already_read = false;
    // With the page unread and skip_unread at 0, the reveal has to be ended by the change of
    // scenario and not by skipping.
    t.eng->res.system_save.settings.skip_unread = 0;
    save_after_commands(*t.eng);
    EXPECT_EQ(t.main().scenario, 7);
    EXPECT_FALSE(m.stepwise) << "the old page is not revealed any further";
    EXPECT_TRUE(m.new_page_request) << "the title's text starts a page of its own";
    EXPECT_FALSE(context_busy(*t.eng, kMainContext));
}

TEST(TitleReturn, TheTitleIsRevealedOverTheRecordsDuration) {
    TitleFlow t(2);
    EXPECT_TRUE(context_busy(*t.eng, kMainContext));
    // Both phases last 500 ms: the cover is in at 5500, one tick after this the story gives way,
    // and the reveal then runs from 5500 to 6000.
    t.clock.now = t.eng->game.tick_time = 5499;
    save_after_commands(*t.eng);
    EXPECT_EQ(t.main().scenario, 3) << "the story runs until the cover is in";
    t.clock.now = t.eng->game.tick_time = 5500;
    save_after_commands(*t.eng);
    EXPECT_EQ(t.main().scenario, 7);
    EXPECT_TRUE(t.eng->save.title_reveal);
    EXPECT_TRUE(t.eng->gfx.slots[kCoverSlot].outgoing);
    EXPECT_FALSE(context_busy(*t.eng, kMainContext)) << "the title runs during the reveal";
    t.clock.now = t.eng->game.tick_time = 6000;
    save_after_commands(*t.eng);
    EXPECT_FALSE(t.eng->save.title_reveal);
    EXPECT_FALSE(t.eng->gfx.slots[kCoverSlot].shown);
}

}  // namespace
}  // namespace q
