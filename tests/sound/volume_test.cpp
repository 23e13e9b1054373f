#include <gtest/gtest.h>

#include "engine/sound/sound_requests.h"
#include "engine/sound/volume.h"
#include "support/volume_only_buffer.h"

namespace q {
namespace {

TEST(VolumeToAttenuation, WholePercentStepsClampedToTheRange) {
    struct Case { int32_t volume, attenuation; };
    const Case cases[] = {
        {99, -10000}, {100, -4000}, {0, -10000}, {-5, -10000}, {-10000, -10000},
        {2500, -1204}, {5000, -602}, {5099, -602}, {9900, -8}, {10000, 0}, {12000, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(VolumeToAttenuation(c.volume), c.attenuation) << c.volume;
}

TEST(GroupVolumes, ApplyingSkipsChannelsThatFadeOrStartSilentAndMutingReachesAll) {
    SoundState s;
    std::array<VolumeOnlyBuffer, kSoundChannels> buffers;
    for (int ch = 0; ch < kSoundChannels; ++ch) s.channels[size_t(ch)].buffer = &buffers[size_t(ch)];
    s.channels[3].fading_in = true;
    s.channels[12].fading_out = true;
    s.channels[19].start_silent = true;
    s.channels[5].buffer = nullptr;
    ApplyGroupVolumes(s, GroupVolumes{2500, 5000, 9900});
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

}  // namespace
}  // namespace q
