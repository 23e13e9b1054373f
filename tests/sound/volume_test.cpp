/*
 * Checks how volume settings, where 100 is one percent and 10000 is full, turn into buffer
 * attenuations, and how fades, ducking and muting decide whether a setting is heard. The channel
 * tests point a SoundState's channels at local VolumeOnlyBuffer objects, call the engine functions
 * on that state and read back the last volume written.
 */
#include <gtest/gtest.h>

#include "engine/sound/sound_fades.h"
#include "engine/sound/sound_requests.h"
#include "engine/sound/volume.h"
#include "support/volume_only_buffer.h"

namespace q {
namespace {

TEST(volume_to_attenuation, WholePercentStepsClampedToTheRange) {
    struct Case { int32_t volume, attenuation; };
    // The volume is cut to whole percents before the logarithm: 5099 counts as 50, and 2000 *
    // log10(0.50) gives -602. Below one percent the result is the floor, -10000, and above 10000
    // it stays at 0.
    const Case cases[] = {
        {99, -10000}, {100, -4000}, {0, -10000}, {-5, -10000}, {-10000, -10000},
        {2500, -1204}, {5000, -602}, {5099, -602}, {9900, -8}, {10000, 0}, {12000, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(volume_to_attenuation(c.volume), c.attenuation) << c.volume;
}

TEST(GroupVolumes, ApplyingSkipsChannelsThatFadeOrStartSilentAndMutingReachesAll) {
    SoundState s;
    // Buffers start at 1, which no expected attenuation equals, so reading 1 later proves that
    // nothing was written.
    std::array<VolumeOnlyBuffer, kSoundChannels> buffers;
    for (int ch = 0; ch < kSoundChannels; ++ch) s.channels[size_t(ch)].buffer = &buffers[size_t(ch)];
    s.channels[3].fading_in = true;
    s.channels[12].fading_out = true;
    s.channels[19].start_silent = true;
    // A channel without a buffer must be passed over by applying, muting and unmuting alike.
    s.channels[5].buffer = nullptr;
    apply_group_volumes(s, GroupVolumes{2500, 5000, 9900});
    EXPECT_EQ(buffers[0].volume(), -1204);
    EXPECT_EQ(buffers[9].volume(), -1204);
    EXPECT_EQ(buffers[10].volume(), -602);
    EXPECT_EQ(buffers[18].volume(), -8);
    EXPECT_EQ(buffers[3].volume(), 1);
    EXPECT_EQ(buffers[12].volume(), 1);
    EXPECT_EQ(buffers[19].volume(), 1);
    EXPECT_EQ(buffers[5].volume(), 1);

    mute_minimised(s);
    EXPECT_TRUE(is_muted(s));
    for (int ch = 0; ch < kSoundChannels; ++ch) {
        if (ch == 5) continue;
        EXPECT_EQ(buffers[size_t(ch)].volume(), -10000) << ch;
    }
    unmute_minimised(s, GroupVolumes{});
    EXPECT_FALSE(is_muted(s));
    EXPECT_EQ(buffers[0].volume(), 0);
    EXPECT_EQ(buffers[3].volume(), -10000);  // still fading: the fade step sets it
}

// A group's setting changed while ducked plays at what ducking would have
// given that setting, and the next restore and duck keep it.
TEST(GroupVolumes, ASettingChangedWhileDuckedIsLoweredAsDuckingLowersIt) {
    struct Case { SoundGroup group; int channel; int32_t setting; };
    const Case cases[] = {
        {SoundGroup::Effect, 0, 10000}, {SoundGroup::Effect, 9, 9999}, {SoundGroup::Bgm, 18, 3},
        {SoundGroup::Bgm, 19, 0}, {SoundGroup::Voice, 10, 9999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        GroupVolumes volumes{10000, 10000, 10000};
        SoundState changed, fresh;
        // 0 is the attenuation of 10000, so both buffers begin as if already playing at the full
        // setting.
        VolumeOnlyBuffer changed_buffer{0}, fresh_buffer{0};
        changed.channels[size_t(c.channel)].buffer = &changed_buffer;
        fresh.channels[size_t(c.channel)].buffer = &fresh_buffer;
        changed.ducking.duck_request = true;
        update_ducking(changed, volumes);
        // This call is not given volumes, so the assignment below must update them before the
        // fresh state ducks and the restore reads them.
        set_group_volume(changed, c.group, c.setting);

        (c.group == SoundGroup::Effect ? volumes.effect : c.group == SoundGroup::Bgm ? volumes.bgm : volumes.voice) =
            c.setting;
        fresh.ducking.duck_request = true;
        update_ducking(fresh, volumes);
        if (c.group == SoundGroup::Voice) set_group_volume(fresh, c.group, c.setting);
        EXPECT_EQ(changed_buffer.volume(), fresh_buffer.volume());
        EXPECT_EQ(changed.ducking.ducked_effect, fresh.ducking.ducked_effect);
        EXPECT_EQ(changed.ducking.ducked_bgm, fresh.ducking.ducked_bgm);

        changed.ducking.restore_request = true;
        update_ducking(changed, volumes);
        // For 9999 this is the attenuation of 99 percent, -8; for 3 it is -10000.
        EXPECT_EQ(changed_buffer.volume(), volume_to_attenuation(c.setting)) << "the restore gives the setting back";
    }
}

TEST(GroupVolumes, ASettingWhileMutedIsKeptForTheChannelButNotPlayed) {
    SoundState s;
    VolumeOnlyBuffer b{1};
    s.channels[18].buffer = &b;
    mute_minimised(s);
    const int32_t muted = b.volume();
    set_group_volume(s, SoundGroup::Bgm, 2500);
    EXPECT_EQ(b.volume(), muted);
    // The channel keeps the setting itself, 2500, not its attenuation of -1204.
    EXPECT_EQ(s.channels[18].current_volume, 2500);
}

}  // namespace
}  // namespace q
