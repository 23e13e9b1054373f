// The option dialog's display page and the engine's own display settings file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "common/temp_dir.h"
#include "engine/dialogs/dialog_flow.h"
#include "engine/dialogs/display_page.h"
#include "engine/dialogs/option_flow.h"
#include "engine/shell/idle_pass.h"
#include "platform/display_prefs.h"
#include "support/fake_platform.h"

namespace q {
namespace {

std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DisplayPrefsFile, ParsesGoodTextAndNamesTheLineOfBadText) {
    struct Case {
        const char* text;
        bool ok;
        DisplayPrefs want;
        const char* problem;
    };
    const Case cases[] = {
        {"", true, {0, 0}, ""},
        {"# c\nscale = 2\nfilter = smooth\n", true, {2, 1}, ""},
        {"scale=fit\r\nfilter=sharp # pixels\r\n", true, {0, 0}, ""},
        {"scale = 3\n\nscale = 4\n", false, {}, "f.conf:3: scale must be 1, 2, 3 or fit"},
        {"filter = blurry\n", false, {}, "f.conf:1: filter must be sharp or smooth"},
        {"zoom = 2\n", false, {}, "f.conf:1: unknown setting \"zoom\""},
        {"scale 2\n", false, {}, "f.conf:1: expected \"NAME = VALUE\""},
    };
    for (const Case& c : cases) {
        Result<DisplayPrefs> r = parse_display_prefs(c.text, "f.conf");
        ASSERT_EQ(r.ok(), c.ok) << c.text;
        // rfind with position 0 matches only at the start of the message, so the parser may add
        // more words after the expected part.
        if (c.ok) EXPECT_TRUE(*r == c.want) << c.text;
        else EXPECT_EQ(r.message().rfind(c.problem, 0), 0u) << r.message();
    }
}

TEST(DisplayPrefsFile, WrittenTextReadsBackAndADamagedFileGivesTheDefaults) {
    test::TempDir dir;
    const std::string path = dir / "cfg/quelon34/display.conf";
    EXPECT_TRUE(load_display_prefs(path) == DisplayPrefs{}) << "a missing file is the defaults";
    // Nothing here creates cfg/quelon34, so the save has to make the missing directories itself.
    ASSERT_TRUE(save_display_prefs(path, DisplayPrefs{3, 1}));
    EXPECT_TRUE(load_display_prefs(path) == (DisplayPrefs{3, 1}));
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the next line loads it.
    std::ofstream(path) << "scale = 9\n";
    EXPECT_TRUE(load_display_prefs(path) == DisplayPrefs{});
}

struct DisplayPage : ::testing::Test {
    test::TempDir dir;
    test::TestEngine t;
    // The order matters: the file must exist before start_display_prefs reads it, and scale 3 must
    // be in force before the dialog opens. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        t.eng->game.quit.store(false);
        t.eng->options.display_file = dir / "display.conf";
        std::ofstream(t.eng->options.display_file) << "scale = 3\n";
        start_display_prefs(*t.eng);
        open_option_dialog(*t.eng);
        ASSERT_EQ(t.eng->dialogs.open, DialogName::Option);
    }
    void words(const std::string& w) {
        Event ev{EventType::DialogWords};
        ev.text = w;
        handle_dialog_event(*t.eng, ev);
    }
    const DisplayPrefs& prefs() { return t.eng->dialogs.option.display; }
};

TEST_F(DisplayPage, StartUpHandsTheFileToTheWindow) {
    EXPECT_EQ(t.window.display.scale, 3);
    EXPECT_EQ(t.window.display.smooth, 0);
}

TEST_F(DisplayPage, ChoicesReachTheWindowAndTheFileAtOnce) {
    words("表示");
    words("２倍 (1280×960)");
    words("なめらか");
    EXPECT_TRUE(prefs() == (DisplayPrefs{2, 1}));
    EXPECT_TRUE(t.window.display == (DisplayPrefs{2, 1}));
    // The file is compared byte for byte with the text the writer makes, and no 適用 was needed to
    // get it there.
    EXPECT_EQ(read_all(t.eng->options.display_file), display_prefs_text(DisplayPrefs{2, 1}));
    EXPECT_EQ(t.eng->res.system_save.settings.skip_unread, default_settings(t.eng->res.config).skip_unread);
}

// The file opens the dialog at scale 3, 適用 moves the snapshot to {1, 0}, and fit then makes it {0,
// 0}. Cancel must go back to {1, 0}, not to the 3 from the start.
TEST_F(DisplayPage, CancelReturnsToTheSnapshotAndDefaultsFit) {
    words("表示");
    words("等倍 (640×480)");
    words("適用");
    words("ウィンドウに合わせる");
    words("ｷｬﾝｾﾙ");
    EXPECT_TRUE(prefs() == (DisplayPrefs{1, 0}));
    EXPECT_TRUE(load_display_prefs(t.eng->options.display_file) == (DisplayPrefs{1, 0}));
    // The idle pass takes the cancelled dialog down, so the next call opens a new one.
    idle_pass(*t.eng);
    open_option_dialog(*t.eng);
    words("初期化");
    EXPECT_TRUE(prefs() == DisplayPrefs{});
    EXPECT_TRUE(t.window.display == DisplayPrefs{});
}

}  // namespace
}  // namespace q
