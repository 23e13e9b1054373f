// The text stream's and self-voicing's settings: the outputs --text-out and
// the settings file name, the engine's own reading.conf, the option dialog's
// reading page and the menu strip's toggles.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "common/temp_dir.h"
#include "engine/dialogs/dialog_flow.h"
#include "engine/dialogs/option_flow.h"
#include "engine/session/menu.h"
#include "engine/session/session_state.h"
#include "engine/shell/idle_pass.h"
#include "engine/shell/reading_menu.h"
#include "engine/shell/window_events.h"
#include "platform/reading_prefs.h"
#include "support/fake_platform.h"

namespace q {
namespace {

using K = TextTarget::Kind;

// What the engine handed to the reading service.
struct RecordingReading final : Reading {
    void post(const ReadingEntry& e) override { posted.push_back(e); }
    void set_switches(bool s, bool v) override { stream = s, voice = v; }
    void set_outputs(const std::vector<TextTarget>& o) override { outputs = o, ++output_changes; }
    std::vector<ReadingEntry> posted;
    bool stream = false, voice = false;
    std::vector<TextTarget> outputs;
    int output_changes = 0;
};

TEST(TextTargets, EachFormIsReadAndAnythingOffTheLoopbackIsRefusedWithTheReason) {
    struct Case {
        const char* text;
        K kind;
        uint16_t port;
        const char* problem;  // empty: accepted
    };
    // The kind and port count only in accepted rows; refused rows fill them with K::Stdout and 0.
    // An output file needs a name before its ending, so "lines.jsonl" is accepted while ".jsonl"
    // alone is not. The port must be there, be all digits and fit the range, which rules out 70000
    // and "66x".
    const Case cases[] = {
        {"stdout", K::Stdout, 0, ""},
        {"clipboard", K::Clipboard, 0, ""},
        {"ws://127.0.0.1:6677", K::WebSocket, 6677, ""},
        {"ws://localhost:9001/", K::WebSocket, 9001, ""},
        {"lines.jsonl", K::File, 0, ""},
        {"ws://0.0.0.0:6677", K::Stdout, 0, "the text stream listens on the loopback address 127.0.0.1 only"},
        {"ws://10.0.0.2:6677", K::Stdout, 0, "the text stream listens on the loopback address 127.0.0.1 only"},
        {"ws://127.0.0.1", K::Stdout, 0, "give the port"},
        {"ws://127.0.0.1:70000", K::Stdout, 0, "the port must be a number from 1 to 65535"},
        {"ws://127.0.0.1:66x", K::Stdout, 0, "the port must be a number from 1 to 65535"},
        {"lines.json", K::Stdout, 0, "not a text output"},
        {".jsonl", K::Stdout, 0, "not a text output"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Result<TextTarget> t = parse_text_target(c.text);
        if (!*c.problem) {
            ASSERT_TRUE(t.ok()) << t.message();
            EXPECT_EQ(t->kind, c.kind);
            EXPECT_EQ(t->port, c.port);
            // A target is written back as text by its name, so parsing that name has to give the
            // same kind again. Otherwise a saved settings file could not be loaded.
            EXPECT_EQ(parse_text_target(text_target_name(*t))->kind, c.kind) << "its name reads back";
        } else {
            ASSERT_FALSE(t.ok());
            // A refusal has to carry both the reason and the text as given, since one settings
            // line may list several outputs.
            EXPECT_NE(t.message().find(c.problem), std::string::npos) << t.message();
            EXPECT_NE(t.message().find(c.text), std::string::npos) << "the message names the output";
        }
    }
}

TEST(ReadingPrefsFile, ParsesGoodTextAndNamesTheLineOfBadText) {
    struct Case {
        const char* text;
        const char* problem;  // empty: accepted
    };
    const Case cases[] = {
        {"", ""},
        {"stream = on\noutputs = clipboard, ws://127.0.0.1:7000 , a.jsonl\nskipped_pages = yes\nvoice = on # aloud\n", ""},
        {"outputs =\n", ""},
        {"stream = yes\n", "r.conf:1: expected on or off"},
        {"\noutputs = stdout, ws://192.168.0.1:80\n", "r.conf:2: \"ws://192.168.0.1:80\": the text stream listens"},
        {"volume = 3\n", "r.conf:1: unknown setting \"volume\""},
        {"voice on\n", "r.conf:1: expected \"NAME = VALUE\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Result<ReadingPrefs> r = parse_reading_prefs(c.text, "r.conf");
        ASSERT_EQ(r.ok(), !*c.problem) << (r.ok() ? "" : r.message());
        if (!r.ok()) {
            EXPECT_EQ(r.message().rfind(c.problem, 0), 0u) << r.message();
        }
    }
    // This uses the row at index 1, the one that sets every value, so keep that row in second
    // place when adding cases.
    Result<ReadingPrefs> full = parse_reading_prefs(cases[1].text, "r.conf");
    ASSERT_TRUE(full.ok());
    EXPECT_TRUE(full->stream && full->voice && full->skipped_pages);
    ASSERT_EQ(full->outputs.size(), 3u);
    // port() finds the 7000 of the WebSocket although that output is second in the list, after the
    // clipboard.
    EXPECT_EQ(full->port(), 7000);
    Result<ReadingPrefs> again = parse_reading_prefs(reading_prefs_text(*full), "r.conf");
    ASSERT_TRUE(again.ok());
    EXPECT_TRUE(*again == *full) << "the written text reads back";
}

struct ReadingPage : ::testing::Test {
    test::TempDir dir;
    test::TestEngine t;
    RecordingReading reading;
    // The recording service and the file path are put in place before start_reading, which hands
    // the switches and outputs to that service. The file output plays the part of one given on the
    // command line, and nothing is written to it because the service only records.
    void SetUp() override {
        t.eng->game.quit.store(false);
        t.eng->plat.reading = &reading;
        t.eng->options.reading_file = dir / "reading.conf";
        init_menu(t.eng->session);
        ReadingPrefs p;
        p.outputs = {TextTarget{K::File, 0, "/tmp/lines.jsonl"}};
        start_reading(*t.eng, p);
    }
    // Opening is left to the tests because the menu toggles have to work without the dialog. A
    // failed ASSERT here leaves only this method, not the test that called it.
    void open() {
        open_option_dialog(*t.eng);
        ASSERT_EQ(t.eng->dialogs.open, DialogName::Option);
        words("読み上げ");
    }
    void words(const std::string& w) {
        Event ev{EventType::DialogWords};
        ev.text = w;
        handle_dialog_event(*t.eng, ev);
    }
    ReadingPrefs file() { return load_reading_prefs(t.eng->options.reading_file); }
    const ReadingPrefs& prefs() { return t.eng->dialogs.option.reading; }
};

TEST_F(ReadingPage, ChoicesReachTheServiceTheRecordAndTheFileAtOnce) {
    open();
    words("出力する");
    words("クリップボードへ送る");
    // The port is chosen while no WebSocket output exists, so the page has to keep 7100 until the
    // next choice adds one.
    words("ポート 7100");
    words("WebSocket で送る");
    words("早送りのページも送る");
    EXPECT_TRUE(reading.stream);
    EXPECT_TRUE(t.eng->reading.stream);
    EXPECT_TRUE(t.eng->reading.skipped_pages);
    // The new outputs go after the file from SetUp in the order they were chosen, so the list is
    // file, clipboard, WebSocket.
    ASSERT_EQ(reading.outputs.size(), 3u);
    EXPECT_EQ(reading.outputs[0].kind, K::File) << "the command line's file stays";
    EXPECT_EQ(reading.outputs[1].kind, K::Clipboard);
    EXPECT_TRUE((reading.outputs[2] == TextTarget{K::WebSocket, 7100, ""})) << "the port chosen before the WebSocket";
    EXPECT_TRUE(file() == prefs());
    // 80 is raised to 1024, the lowest port the page accepts, although the parser allows any port
    // from 1.
    words("ポート 80");
    EXPECT_EQ(prefs().port(), 1024) << "no port that needs root";
    EXPECT_EQ(t.eng->res.system_save.settings.skip_unread, default_settings(t.eng->res.config).skip_unread)
        << "nothing of the game's own settings";
}

TEST_F(ReadingPage, TheVoiceSaysItIsOnAndCancelReturnsToTheSnapshot) {
    open();
    words("読み上げる");
    EXPECT_TRUE(reading.voice);
    ASSERT_FALSE(reading.posted.empty());
    // This refers into the posted vector, so it is used up before the next words can add an entry
    // and move the storage.
    const ReadingEntry& said = reading.posted.back();
    EXPECT_EQ(said.kind, ReadingKind::Notice);
    // The text is built from its buffer and size, so the entry does not need a terminator.
    EXPECT_EQ(std::string(said.text.data(), said.text_size), "読み上げをオンにしました");
    words("出力する");
    // Nothing was applied, so cancel goes back to the state at opening with both switches off, and
    // the service and the file must follow.
    words("ｷｬﾝｾﾙ");
    EXPECT_FALSE(reading.voice);
    EXPECT_FALSE(reading.stream);
    EXPECT_TRUE(file() == prefs());
    EXPECT_FALSE(prefs().voice);
}

TEST_F(ReadingPage, DefaultsTurnBothOffAndForgetTheOutputs) {
    // The voice goes on before the dialog opens, so it is already part of the snapshot. Cancel
    // would keep it on; 初期化 has to turn it off and also drop the file output from SetUp.
    on_voice_item(*t.eng);
    idle_pass(*t.eng);
    open();
    words("初期化");
    EXPECT_FALSE(reading.voice);
    EXPECT_TRUE(prefs() == ReadingPrefs{});
    EXPECT_TRUE(reading.outputs.empty());
}

TEST_F(ReadingPage, TheMenuTogglesShowTheirStateAndTheStreamPicksTheClipboardWhenNothingIsChosen) {
    ReadingPrefs none;
    // Starting again with empty preferences removes the file output from SetUp. With any output
    // left the stream would have no reason to pick the clipboard.
    start_reading(*t.eng, none);
    on_text_stream_item(*t.eng);
    EXPECT_TRUE(reading.stream);
    // The dialog never opens in this test, yet its option state holds the preferences, so the
    // toggles and the page work on one record.
    ASSERT_EQ(prefs().outputs.size(), 1u);
    EXPECT_EQ(prefs().outputs[0].kind, K::Clipboard);
    on_voice_item(*t.eng);
    EXPECT_TRUE(reading.voice);
    const MenuStrip& m = t.eng->session.menu;
    std::string texts;
    // Joining the labels with "|" lets one search check the text of both toggles and that they
    // stand side by side. Both are on at this point.
    for (int i = 0; i < m.count; ++i) texts += m.items[size_t(i)].text + "|";
    EXPECT_NE(texts.find("[ﾃｷｽﾄ](&C)|[読上](&V)"), std::string::npos) << texts;
    on_voice_item(*t.eng);
    EXPECT_FALSE(reading.voice);
    // Turning the voice off is announced too, so the notice must still reach the service after the
    // switch has gone off.
    EXPECT_EQ(std::string(reading.posted.back().text.data(), reading.posted.back().text_size), "読み上げをオフにしました");
    EXPECT_TRUE(file() == prefs()) << "the toggles are remembered";
}

}  // namespace
}  // namespace q
