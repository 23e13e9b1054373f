// The option dialog on an engine: live changes, 適用's snapshot, キャンセル,
// 初期化, the edits' percentages and ranges, the volumes on idle channels.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/sjis.h"
#include "engine/dialogs/dialog_controls.h"
#include "engine/dialogs/dialog_flow.h"
#include "engine/dialogs/option_flow.h"
#include "engine/dialogs/option_panel.h"
#include "engine/shell/idle_pass.h"
#include "engine/sound/volume.h"
#include "engine/dialogs/dialog_dump.h"
#include "support/fake_platform.h"
#include "text/glyph_fakes.h"
#include "support/volume_only_buffer.h"

namespace q {
namespace {

struct OptionDialog : ::testing::Test {
    test::TestEngine t;
    // has_voices is set before the dialog opens because the volume test works the 声 control, and
    // quit is cleared first as in the other dialog fixtures.
    void SetUp() override {
        t.eng->game.quit.store(false);
        t.eng->res.config.text.has_voices = true;
        open_option_dialog(*t.eng);
        ASSERT_EQ(t.eng->dialogs.open, DialogName::Option);
    }
    UserSettings& settings() { return t.eng->res.system_save.settings; }
    // Words name a control and may carry a value: "Ｒｅｄ 200" moves the slider, while "Ｒｅｄ edit 12"
    // types into the edit beside it. A tab or button is named alone.
    void words(const std::string& w) {
        Event ev{EventType::DialogWords};
        ev.text = w;
        handle_dialog_event(*t.eng, ev);
    }
    // A missing control fails the test but still yields index 0, so no negative index is used; the
    // panel must therefore hold at least one control. The reference points into the live panel, so
    // read it before sending more words.
    const PanelControl& control(const char* text) {
        int i = find_control(t.eng->dialogs.panel, text);
        EXPECT_GE(i, 0) << text;
        return t.eng->dialogs.panel.controls[size_t(i < 0 ? 0 : i)];
    }
};

// 適用 moves the snapshot to speed 30 and red 12. The later 70 and 200 take effect at once, and
// cancel then puts back 30 and 12, not the values from when the dialog opened.
TEST_F(OptionDialog, CancelAfterApplyReturnsToTheValuesAtApply) {
    words("メッセージウィンドウ");
    words("表示間隔 30");
    words("Ｒｅｄ edit 12");
    EXPECT_TRUE(control("適用").enabled);
    words("適用");
    // With the snapshot equal to the settings there is nothing left to apply, so the button goes
    // grey until the next change.
    EXPECT_FALSE(control("適用").enabled);
    words("表示間隔 70");
    words("Ｒｅｄ 200");
    EXPECT_EQ(settings().text_speed, 70) << "changes take effect at once";
    words("ｷｬﾝｾﾙ");
    EXPECT_EQ(settings().text_speed, 30);
    EXPECT_EQ(settings().bg_red, 12);
    idle_pass(*t.eng);
    EXPECT_EQ(t.eng->dialogs.open, DialogName::None);
    EXPECT_FALSE(t.eng->game.dialog_open);
}

TEST_F(OptionDialog, EditsReadPercentagesAndClampToTheRange) {
    struct Case {
        const char* tab;
        const char* edit;
        const char* typed;
        OptionSetting setting;
        int32_t want;
    };
    // The rows share one open dialog, so each value replaces what the row before left. Volume
    // edits take percentages: 100 gives 65400 for マスター, a little under its limit, and 150
    // overshoots and is cut to 65535, while ＢＧＭ stops at 10000. Text that is not a number counts
    // as 0, and so does a negative one. The colour edit takes plain values up to 255 and the
    // opacity edit up to 100.
    const Case cases[] = {
        {"サウンド", "マスター edit", "150", OptionSetting::Master, 65535},
        {"サウンド", "マスター edit", "100", OptionSetting::Master, 65400},
        {"サウンド", "ＷＡＶＥ edit", "0", OptionSetting::Wave, 0},
        {"サウンド", "ＷＡＶＥ edit", "-4", OptionSetting::Wave, 0},
        {"サウンド", "ＢＧＭ edit", "abc", OptionSetting::Bgm, 0},
        {"サウンド", "ＢＧＭ edit", "101", OptionSetting::Bgm, 10000},
        {"メッセージウィンドウ", "Ｇｒｅｅｎ edit", "300", OptionSetting::Green, 255},
        {"メッセージウィンドウ", "透明度 edit", "150", OptionSetting::Opacity, 100},
        {"メッセージウィンドウ", "自動送り edit", "-1", OptionSetting::AutoSpeed, 0},
    };
    for (const Case& c : cases) {
        words(c.tab);
        words(std::string(c.edit) + " " + c.typed);
        EXPECT_EQ(user_setting(settings(), c.setting), c.want) << c.edit << " " << c.typed;
    }
}

// Three buffers cover the three cases: channel 0 is idle, channel 1 is fading out and channel 10
// carries the voice.
TEST_F(OptionDialog, VolumesGoToIdleChannelsAndDuckedEffectsGetThreeQuarters) {
    VolumeOnlyBuffer idle{0}, fading{0}, voice{0};
    SoundState& s = t.eng->sound;
    s.channels[0].buffer = &idle;
    s.channels[1].buffer = &fading;
    s.channels[1].fading_out = true;
    s.channels[10].buffer = &voice;
    // Ducking is switched on before the change, so the new volume must be reduced on its way to
    // the channel. The setting keeps the full 10000 and only the channel gets three quarters of
    // it, 7500.
    s.ducking.ducked = true;
    words("サウンド");
    words("効果音 edit 100");
    EXPECT_EQ(settings().effect_volume, 10000);
    EXPECT_EQ(s.channels[0].current_volume, 7500);
    EXPECT_EQ(idle.volume(), volume_to_attenuation(7500));
    EXPECT_EQ(fading.volume(), 0) << "a fading channel is left to its fade";
    // Without "edit" the number is the raw volume, not a percentage, so 5000 is taken as it
    // stands.
    words("声 5000");
    EXPECT_EQ(voice.volume(), volume_to_attenuation(5000)) << "voices are never ducked";
}

// 初期化 treats the settings in two ways: text speed and ＢＧＭ go to the defaults, but the master
// volume goes back to the snapshot.
TEST_F(OptionDialog, DefaultsTakeTheGameDataButKeepTheMixerAtTheSnapshot) {
    const UserSettings d = default_settings(t.eng->res.config);
    words("サウンド");
    words("マスター edit 50");
    words("ＢＧＭ 10");
    words("メッセージウィンドウ");
    words("表示間隔 99");
    // No 適用 comes before this line, so the snapshot still holds the master volume from when the
    // dialog opened, not the 50 percent typed above.
    const uint32_t master_at_open = t.eng->dialogs.option.snapshot.master_volume;
    words("初期化");
    EXPECT_EQ(settings().text_speed, d.text_speed);
    EXPECT_EQ(settings().bgm_volume, 10000);
    EXPECT_EQ(settings().master_volume, master_at_open);
    // The defaults count as a change that is not yet applied, so cancel can still undo them.
    EXPECT_TRUE(control("適用").enabled);
}

// find_control gives a negative index for a control on a page that is not showing, so its sign
// tells which page is up.
TEST_F(OptionDialog, TabsShowTheirPageAndTheLastOneComesBack) {
    EXPECT_GE(find_control(t.eng->dialogs.panel, "早送りできるようにする"), 0);
    EXPECT_LT(find_control(t.eng->dialogs.panel, "マスター"), 0) << "the sound page is hidden";
    words("サウンド");
    EXPECT_GE(find_control(t.eng->dialogs.panel, "マスター"), 0);
    EXPECT_LT(find_control(t.eng->dialogs.panel, "早送りできるようにする"), 0);
    words("OK");
    idle_pass(*t.eng);
    open_option_dialog(*t.eng);
    // A tab's value is true while it is selected, so the reopened dialog has come back to the
    // sound page and not to the first one.
    EXPECT_TRUE(control("サウンド").value);
}

TEST_F(OptionDialog, ContinuingSkipInChoicesEndsTheSkipNow) {
    t.eng->session.menu_skip = true;
    // Starting from 0 makes the choice below a real change to 1, and menu_skip is already on so
    // that there is a skip to end.
    settings().choice_in_skip = 0;
    open_option_dialog(*t.eng);
    words("「早送りする」モードを継続する");
    EXPECT_EQ(settings().choice_in_skip, 1);
    EXPECT_FALSE(t.eng->session.menu_skip);
}

TEST_F(OptionDialog, EscapeCancelsAndEnterKeepsTheChanges) {
    words("早送りできるようにする");
    EXPECT_EQ(settings().skip_unread, 1);
    // The dialog acts on the key release, so a KeyUp without a KeyDown is enough. Esc works like
    // cancel and puts skip_unread back to 0.
    Event esc{EventType::KeyUp};
    esc.key = Key::Esc;
    handle_dialog_event(*t.eng, esc);
    EXPECT_EQ(settings().skip_unread, 0);
    idle_pass(*t.eng);
    open_option_dialog(*t.eng);
    // Esc restored 0, so the same words switch the option on again. This time Enter closes the
    // dialog and the 1 must survive the idle pass.
    words("早送りできるようにする");
    Event enter{EventType::KeyUp};
    enter.key = Key::Enter;
    handle_dialog_event(*t.eng, enter);
    idle_pass(*t.eng);
    EXPECT_EQ(t.eng->dialogs.open, DialogName::None);
    EXPECT_EQ(settings().skip_unread, 1);
}

// The font box lists the installed fixed-pitch faces and always the face in use
// and the game's default, which a Windows face name (served by a stand-in) is
// not among; the words name the box, not the group box of the same text.
TEST(OptionDialogFont, TheBoxShowsTheFaceInUseAndTakesAFaceByName) {
    struct Case {
        const char* in_use;    // the setting when the dialog opens
        const char* words;     // what the player picks ("" none)
        const char* shown;     // what the box then shows
    };
    const Case cases[] = {
        {"ＭＳ ゴシック", "", "ＭＳ ゴシック"},
        {"IPAゴシック", "", "IPAゴシック"},
        {"ＭＳ ゴシック", "フォント IPA明朝", "IPA明朝"},
        {"IPA明朝", "フォント ＭＳ ゴシック", "ＭＳ ゴシック"},      // the default stays pickable
        {"IPAゴシック", "フォント どこにもない", "IPAゴシック"},   // a face not in the list changes nothing
    };
    for (const Case& c : cases) {
        // Each case gets its own engine and font list, so a face picked in one cannot show up in
        // the next.
        test::TestEngine t;
        test::ListingService fonts;
        // Names go in as CP932, the encoding the engine keeps in its settings. The last flag marks
        // a fixed-pitch face; the proportional one below differs only in that flag and its name.
        for (const char* f : {"IPAゴシック", "IPA明朝"}) fonts.listed.push_back({utf8_to_cp932_lossy(f), true, true});
        fonts.listed.push_back({utf8_to_cp932_lossy("IPA Pゴシック"), true, false});  // proportional: not offered
        t.eng->plat.fonts = &fonts;
        t.eng->game.quit.store(false);
        const std::string def = utf8_to_cp932_lossy("ＭＳ ゴシック");
        // Neither copy writes a terminator, so each name relies on the rest of its array being
        // zero. Both must be in place before the dialog opens, because its list has to include the
        // default and the face in use.
        std::copy(def.begin(), def.end(), t.eng->res.config.default_font.begin());
        const std::string in_use = utf8_to_cp932_lossy(c.in_use);
        std::copy(in_use.begin(), in_use.end(), t.eng->res.system_save.settings.font_face.begin());
        open_option_dialog(*t.eng);
        Event ev{EventType::DialogWords};
        ev.text = "メッセージウィンドウ";
        handle_dialog_event(*t.eng, ev);
        // With no pick the case checks only what the box shows on opening.
        if (*c.words) {
            ev.text = c.words;
            handle_dialog_event(*t.eng, ev);
        }
        nlohmann::json dump;
        dump_dialog_state(t.eng->dialogs, dump);
        // The dump must show the face as UTF-8 and the CP932 setting must name the same face, so
        // the box and the stored value cannot drift apart.
        EXPECT_EQ(dump["dialog"]["controls"]["フォント"], c.shown) << c.in_use << " / " << c.words;
        EXPECT_EQ(cp932_to_utf8(t.eng->res.system_save.settings.font_face.data()), c.shown) << c.words;
        const DialogPanel& p = t.eng->dialogs.panel;
        EXPECT_EQ(std::count(p.choices.begin(), p.choices.end(), "IPA Pゴシック"), 0);
        // The default must appear exactly once even when it is also the face in use, where two
        // rules would each add it.
        EXPECT_EQ(std::count(p.choices.begin(), p.choices.end(), "ＭＳ ゴシック"), 1) << "listed once";
    }
}

}  // namespace
}  // namespace q
