// The system mixer's master and wave volumes: the balance kept across sets, a
// machine without the control, start-up from the system save, the option
// dialog's sliders, and the start-up values written back at exit.
#include <gtest/gtest.h>

#include "engine/dialogs/dialog_flow.h"
#include "engine/dialogs/option_flow.h"
#include "engine/sound/mixer_volume.h"
#include "engine/sound/sound_engine.h"
#include "platform/alsa/alsa_mixer.h"
#include "platform/headless/headless_mixer.h"
#include "support/fake_platform.h"

namespace q {
namespace {

// Writes straight to the simulated control, past the engine's own set path, so a test can use it
// as a change made by another program. Value 0 is the left channel and value 1 the right.
void set_channels(HeadlessMixer& m, MixerLine line, uint32_t left, uint32_t right) {
    m.control(line).values[0] = left;
    m.control(line).values[1] = right;
}

std::pair<uint32_t, uint32_t> channels(HeadlessMixer& m, MixerLine line) {
    return {m.control(line).values[0], m.control(line).values[1]};
}

// The louder channel counts as the volume and the other follows in proportion. From 40000 and
// 20000, a set of 60000 gives 60000 and 60000 * 20000 / 40000 = 30000; a set of 65535 gives
// 32767.5 on the right, cut to 32767. After a set of 0 both channels read 0 and no ratio can be
// taken from them, so the balance has to be kept in the MixerControl.
TEST(SystemMixer, SetsKeepTheBalanceAndZeroRemembersIt) {
    struct Step { uint32_t set, left, right, current; };
    const Step steps[] = {
        {60000, 60000, 30000, 60000},
        {0, 0, 0, 0},
        {30000, 30000, 15000, 30000},  // the balance from before the 0
        {65535, 65535, 32767, 65535},
        {70000, 65535, 32767, 65535},  // beyond the range: full
    };
    HeadlessMixer mixer;
    set_channels(mixer, MixerLine::Master, 40000, 20000);
    MixerControl c;
    capture_mixer_volume(c, &mixer, MixerLine::Master);
    ASSERT_TRUE(c.available);
    EXPECT_EQ(c.startup_value, 40000u);
    for (const Step& s : steps) {
        set_mixer_volume(c, &mixer, MixerLine::Master, s.set);
        EXPECT_EQ(channels(mixer, MixerLine::Master), std::make_pair(s.left, s.right)) << "set " << s.set;
        EXPECT_EQ(get_mixer_volume(c, &mixer, MixerLine::Master), s.current) << "set " << s.set;
    }
    // Changed outside the game: the next get reads the new balance.
    set_channels(mixer, MixerLine::Master, 10000, 40000);
    // The get is needed for the next expectation as well: it takes in the ratio of 10000 to 40000,
    // so the set of 20000 puts 20000 * 10000 / 40000 = 5000 on the left.
    EXPECT_EQ(get_mixer_volume(c, &mixer, MixerLine::Master), 40000u);
    set_mixer_volume(c, &mixer, MixerLine::Master, 20000);
    EXPECT_EQ(channels(mixer, MixerLine::Master), std::make_pair(5000u, 20000u));
}

TEST(SystemMixer, AMissingControlIsUnavailableAndNothingHappens) {
    HeadlessMixer mixer;
    // The control has to be absent before the capture, because the capture decides whether the
    // MixerControl is available.
    mixer.control(MixerLine::Wave).present = false;
    set_channels(mixer, MixerLine::Wave, 1234, 1234);
    MixerControl wave;
    capture_mixer_volume(wave, &mixer, MixerLine::Wave);
    EXPECT_FALSE(wave.available);
    set_mixer_volume(wave, &mixer, MixerLine::Wave, 500);
    EXPECT_EQ(get_mixer_volume(wave, &mixer, MixerLine::Wave), 0u);
    MixerControl none;
    // A null mixer is treated like a missing control: the capture reports it unavailable and the
    // later set does nothing.
    capture_mixer_volume(none, nullptr, MixerLine::Master);
    EXPECT_FALSE(none.available);
    set_mixer_volume(none, nullptr, MixerLine::Master, 500);
    // Nothing was captured into this state, so a restore has no start-up values to write, with or
    // without a mixer.
    SoundState s;
    restore_mixer_volumes(s, nullptr);
    restore_mixer_volumes(s, &mixer);
    // The untouched 1234 shows that neither the set of 500 nor the restore reached the absent
    // control.
    EXPECT_EQ(channels(mixer, MixerLine::Wave), std::make_pair(1234u, 1234u));
}

TEST(SystemMixer, AlsaWithoutTheCardOrControlFindsNothingQuietly) {
    std::unique_ptr<SystemMixer> alsa = make_alsa_mixer();
    if (!alsa) GTEST_SKIP() << "built without ALSA";
    MixerLineInfo info;
    // The expectations below hold only where the lookup fails, so a machine with a real Master
    // control skips the test and its volume is left alone.
    if (alsa->find(MixerLine::Master, info)) GTEST_SKIP() << "this machine has a Master control";
    MixerControl c;
    capture_mixer_volume(c, alsa.get(), MixerLine::Master);
    EXPECT_FALSE(c.available);
    uint32_t v[2] = {1, 1};
    EXPECT_FALSE(alsa->read(MixerLine::Master, v, 2));
    EXPECT_FALSE(alsa->write(MixerLine::Master, v, 2));
}

// An engine wired to a simulated mixer. Master starts with uneven channels, so a lost balance
// shows up, while Wave starts even.
struct MixerEngine : ::testing::Test {
    test::TestEngine t;
    HeadlessMixer mixer;
    void SetUp() override {
        t.eng->plat.mixer = &mixer;
        set_channels(mixer, MixerLine::Master, 40000, 20000);
        set_channels(mixer, MixerLine::Wave, 50000, 50000);
    }
    UserSettings& settings() { return t.eng->res.system_save.settings; }
    void capture() { capture_system_mixer(t.eng->sound, &mixer, t.eng->res.system_save); }
    uint32_t master_to_store() { return mixer_master_to_store(t.eng->sound, &mixer, settings()); }
    uint32_t wave_to_store() { return mixer_wave_to_store(t.eng->sound, &mixer, settings()); }
};

TEST_F(MixerEngine, StartUpTakesTheStoredVolumesAndExitRestoresTheOldOnes) {
    settings().master_volume = 60000;
    settings().wave_volume = 10000;
    // A save that was not newly created holds volumes the player chose, so the capture applies
    // them. It must note the mixer's old values first, or the restore at exit would have nothing
    // to go back to.
    t.eng->res.system_save.created = false;
    capture();
    EXPECT_EQ(channels(mixer, MixerLine::Master), std::make_pair(60000u, 30000u));
    EXPECT_EQ(channels(mixer, MixerLine::Wave), std::make_pair(10000u, 10000u));
    EXPECT_EQ(master_to_store(), 60000u);
    set_channels(mixer, MixerLine::Wave, 22000, 22000);  // the player's own mixer, while the game runs
    // The value to store is read from the live mixer, not from the last set, so 22000 replaces the
    // 10000 applied at start-up.
    EXPECT_EQ(wave_to_store(), 22000u);
    restore_system_mixer(t.eng->sound, &mixer);
    EXPECT_EQ(channels(mixer, MixerLine::Master), std::make_pair(40000u, 20000u));
    EXPECT_EQ(channels(mixer, MixerLine::Wave), std::make_pair(50000u, 50000u));
}

TEST_F(MixerEngine, AFreshSystemSaveLeavesTheMixerAsItWas) {
    settings().master_volume = 65535;
    // A newly created save has no choice of the player's in it, so its 65535 is ignored and the
    // mixer's own 40000 becomes the value to store.
    t.eng->res.system_save.created = true;
    capture();
    EXPECT_EQ(channels(mixer, MixerLine::Master), std::make_pair(40000u, 20000u));
    EXPECT_EQ(master_to_store(), 40000u);
}

TEST_F(MixerEngine, TheOptionDialogsSlidersDriveTheMixer) {
    t.eng->res.system_save.created = true;
    capture();
    t.eng->game.quit.store(false);
    open_option_dialog(*t.eng);
    // Sends one text command to the dialog, as an event of the DialogWords kind.
    auto words = [&](const std::string& w) {
        Event ev{EventType::DialogWords};
        ev.text = w;
        handle_dialog_event(*t.eng, ev);
    };
    words("サウンド");
    // Slider steps are worth 654 each: 100 gives 65400 and 50 gives 32700. Master's right channel
    // still gets half of the left.
    words("マスター edit 100");
    EXPECT_EQ(channels(mixer, MixerLine::Master), std::make_pair(65400u, 32700u));
    words("ＷＡＶＥ edit 50");
    EXPECT_EQ(channels(mixer, MixerLine::Wave), std::make_pair(32700u, 32700u));
    words("ｷｬﾝｾﾙ");
    EXPECT_EQ(channels(mixer, MixerLine::Master), std::make_pair(40000u, 20000u)) << "back to the values at opening";
    EXPECT_EQ(channels(mixer, MixerLine::Wave), std::make_pair(50000u, 50000u));
}

}  // namespace
}  // namespace q
