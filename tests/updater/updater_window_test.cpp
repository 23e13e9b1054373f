// The updater as its window sees it: layout, title, picture, text line, the state
// of "実行", and where the message boxes go, through a recording dialog window.
#include <gtest/gtest.h>

#include "common/registry_store.h"
#include "updater/dialog_layout.h"
#include "updater/updater_app.h"
#include "updater/window_front_end.h"
#include "updater_fixture.h"

namespace q::test {
namespace {

// Takes the place of a real window: calls leave their arguments in public fields, and wait_button
// answers at once with the button set in `press`. A test sets `press` before run_updater and reads
// the other fields afterwards.
class RecordingDialog final : public DialogWindow {
public:
    Status open(std::string_view t, const DialogLayout& l) override {
        title = std::string(t);
        // The layout is copied, and set_button_enabled changes this copy, so after the run it
        // holds the last state of each button.
        layout = l;
        return {};
    }
    void set_title(std::string_view t) override { title = std::string(t); }
    void set_picture(const uint32_t* p, int w, int h) override {
        // The pixels are copied, as the pointer need not stay valid after the call. Widening w
        // first makes the product a size_t.
        picture.assign(p, p + size_t(w) * h);
        picture_w = w;
    }
    void set_text(std::string_view t) override { text = std::string(t); }
    void set_button_enabled(int i, bool e) override { layout.buttons[size_t(i)].enabled = e; }
    void show() override { shown = true; }
    int wait_button() override {
        waited = true;
        return press;
    }
    void message(std::string_view caption, std::string_view t, DialogIcon icon) override {
        // Caption, text and icon are joined into one string so a test can compare a whole box at
        // once. An icon other than Warning is recorded as "I".
        boxes.push_back(std::string(caption) + "|" + std::string(t) + "|" + (icon == DialogIcon::Warning ? "W" : "I"));
    }
    void close() override { closed = true; }

    std::string title, text;
    DialogLayout layout;
    std::vector<uint32_t> picture;
    int picture_w = 0;
    // A button index, or -1 for a window closed without a button. The default presses "実行".
    int press = kRunButton;
    bool shown = false, waited = false, closed = false;
    std::vector<std::string> boxes;
};

// The numbers fit together from top to bottom: the picture ends at 10 + 240 = 250, the text line
// runs from 260 to 271, and both buttons start at 276. The run button ends at 83 + 75 = 158, left
// of the cancel button at 189.
TEST(UpdaterWindow, LayoutFollowsTheDialogUnitsOfTheDialog) {
    DialogLayout l = updater_dialog_layout();
    EXPECT_EQ(l.width, 345);
    EXPECT_EQ(l.height, 308);
    // The arrays compare and print four numbers in one check. The outer parentheses are needed,
    // since the macro would otherwise split its arguments at the commas inside the template list
    // and braces.
    EXPECT_EQ((std::array<int, 4>{l.picture.x, l.picture.y, l.picture.w, l.picture.h}),
              (std::array<int, 4>{12, 10, 320, 240}));
    EXPECT_EQ((std::array<int, 4>{l.text.x, l.text.y, l.text.w, l.text.h}), (std::array<int, 4>{11, 260, 324, 11}));
    const DialogButton& run = l.buttons[kRunButton];
    const DialogButton& cancel = l.buttons[kCancelButton];
    EXPECT_EQ(run.label, "実行");
    EXPECT_TRUE(run.is_default);
    EXPECT_EQ((std::array<int, 4>{run.rect.x, run.rect.y, run.rect.w, run.rect.h}), (std::array<int, 4>{83, 276, 75, 22}));
    EXPECT_EQ(cancel.label, "キャンセル");
    EXPECT_TRUE(cancel.is_cancel);
    EXPECT_EQ((std::array<int, 4>{cancel.rect.x, cancel.rect.y, cancel.rect.w, cancel.rect.h}),
              (std::array<int, 4>{189, 276, 75, 22}));
}

// Each test starts from an installed game with an old engine file, a registry file that points to
// it, and a version 2 package that replaces that file. The tests then vary only the registry and
// the button pressed.
class UpdaterWindowRun : public ::testing::Test {
protected:
    void SetUp() override {
        install = dir.path() / "GAME";
        write_file(install / "0" / "QUELON34.EXE", "old engine");
        RegistryStore store;
        // The registry file lies in dir, so "GAME" leads to `install`. The key is made of the
        // vendor and product keys set in test_contents; if they differed, the game would count as
        // not installed.
        store.set_string(hkcu_key("Software\\Studio Quelon\\TESTGAME"), "Path", "GAME");  // relative to the file
        // A fatal failure in SetUp keeps the test body from running, so a test cannot pass or fail
        // on a registry that was never saved.
        ASSERT_TRUE(store.save((dir.path() / "registry.reg").string()));
        auto c = test_contents({file_entry("0\\QUELON34.EXE", "new engine")});
        c.version = "2";
        write_bytes(dir.path() / "update.exe", build(c));
        options.package_path = (dir.path() / "update.exe").string();
        options.registry = (dir.path() / "registry.reg").string();
        services.pace = &clock;
        services.diagnostics = nullptr;
    }

    TempDir dir;
    fs::path install;
    UpdaterOptions options;
    UpdaterServices services;
    NoSleepClock clock;
};

// The title is the package title followed by two spaces, "Ver." and the version. The installed
// text and the enabled button both follow from the game being found in the registry.
TEST_F(UpdaterWindowRun, ShowsThePackageAndRunsOnTheRunButton) {
    RecordingDialog window;
    WindowFrontEnd front(window);
    EXPECT_EQ(run_updater(options, front, services), kExitCompleted);
    EXPECT_EQ(window.title, "『テスト』 修正プログラム  Ver.2");
    EXPECT_EQ(window.text, "アップデートします");
    ASSERT_EQ(window.picture.size(), 320u * 240);
    EXPECT_EQ(window.picture[0], 0xFF000000u);                       // top-left: (0, 0, 0)
    // Index 239 * 320 + 5 is row 239, column 5 counted from the top. The value is 0xAARRGGBB:
    // alpha FF, red 05, green EF (239), blue EA (5 ^ 239 = 234). A bottom-up picture would fail
    // here.
    EXPECT_EQ(window.picture[239 * 320 + 5], 0xFF05EFEAu);           // bottom row: (5, 239, 5 ^ 239)
    EXPECT_TRUE(window.layout.buttons[kRunButton].enabled);
    EXPECT_TRUE(window.shown);
    EXPECT_EQ(window.boxes, std::vector<std::string>{"Quelon_Update|アップデート完了しました。|I"});
    EXPECT_TRUE(window.closed);
    EXPECT_EQ(read_file(install / "0" / "QUELON34.EXE"), "new engine");
}

TEST_F(UpdaterWindowRun, NotInstalledDisablesRunAndCancelLeavesEverything) {
    // No file of this name is made, so this covers a missing registry: it means not installed and
    // brings no message box, unlike the unreadable registry tested below.
    options.registry = (dir.path() / "empty.reg").string();
    RecordingDialog window;
    window.press = kCancelButton;
    WindowFrontEnd front(window);
    EXPECT_EQ(run_updater(options, front, services), kExitNotRun);
    EXPECT_EQ(window.text, "『テスト』がインストールされていません。");
    EXPECT_FALSE(window.layout.buttons[kRunButton].enabled);
    EXPECT_TRUE(window.boxes.empty());
    EXPECT_EQ(read_file(install / "0" / "QUELON34.EXE"), "old engine");
}

// A closed window must count as a cancel even though the run button is enabled, so the engine file
// has to stay as it was.
TEST_F(UpdaterWindowRun, ClosingTheWindowIsACancel) {
    RecordingDialog window;
    window.press = -1;
    WindowFrontEnd front(window);
    EXPECT_EQ(run_updater(options, front, services), kExitNotRun);
    EXPECT_EQ(read_file(install / "0" / "QUELON34.EXE"), "old engine");
}

TEST_F(UpdaterWindowRun, UnreadableRegistryIsShownAndCountsAsNotInstalled) {
    // Overwrites the valid registry from SetUp. The game is still there on disk, so the disabled
    // button comes from the registry alone.
    write_file(dir.path() / "registry.reg", "this is not a registry file\n");
    RecordingDialog window;
    window.press = kCancelButton;
    WindowFrontEnd front(window);
    EXPECT_EQ(run_updater(options, front, services), kExitNotRun);
    ASSERT_EQ(window.boxes.size(), 1u);
    // rfind with position 0 can match only at the start, so this checks the beginning of the box.
    // The rest may vary, except that it must name the file.
    EXPECT_EQ(window.boxes[0].rfind("Quelon_Update|レジストリを読み込めません。\n", 0), 0u) << window.boxes[0];
    EXPECT_NE(window.boxes[0].find("registry.reg"), std::string::npos) << window.boxes[0];
    EXPECT_FALSE(window.layout.buttons[kRunButton].enabled);
}

}  // namespace
}  // namespace q::test
