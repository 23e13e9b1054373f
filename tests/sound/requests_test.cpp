/*
 * Checks how sound requests are posted into a SoundState and how the test for holding the script
 * reads them back. Posting only fills in a channel's fields and request flags; latching later
 * turns the flags into pending ones. No device is involved: the tests play the service's part by
 * setting wait, pending and busy by hand, and a channel counts as holding a sound once its buffer
 * pointer is set. Voices use channels 10 to 17 and BGM 18 and 19, so voices[i] belongs to channel
 * 10 + i and bgm[i] to channel 18 + i.
 */
#include <gtest/gtest.h>

#include "engine/sound/sound_requests.h"
#include "engine/sound/sound_service.h"
#include "support/volume_only_buffer.h"

namespace q {
namespace {

bool requested(const SoundState& s, int ch, SoundRequest k) { return s.channels[size_t(ch)].request[size_t(k)] != 0; }

TEST(SoundRequests, OutOfRangeChannelsAddressNothing) {
    SoundState s;
    // The last channel is 19, so 20 is the first index past the end.
    for (int ch : {-1, 20, 255, 1000}) {
        post_play(s, ch, "/x.MSE", SoundRequest::PlayLoop);
        post_fade_out(s, ch, 500);
    }
    for (int ch = 0; ch < kSoundChannels; ++ch) {
        EXPECT_FALSE(channel_has_requests(s.channels[size_t(ch)])) << ch;
        // The duration is checked too, since a fade-out post writes the fade length beside the
        // request flag.
        EXPECT_EQ(s.channels[size_t(ch)].duration, 0u);
    }
}

TEST(SoundRequests, PathIsTruncatedToTheFieldAndTerminated) {
    SoundState s;
    std::string longer(kSoundPathBytes + 50, 'a');
    post_play(s, 0, longer, SoundRequest::PlayOnce);
    EXPECT_EQ(std::string(s.channels[0].path.data()).size(), size_t(kSoundPathBytes - 1));
    // A short path after a long one needs its own terminator, or the rest of the old a's would
    // follow it.
    post_play(s, 0, "/game/MSE/b.MSE", SoundRequest::PlayOnce);
    EXPECT_STREQ(s.channels[0].path.data(), "/game/MSE/b.MSE");
}

TEST(SoundRequests, InterfaceSoundsAlternateBetweenEightAndNine) {
    SoundState s;
    // Taking turns lets a second interface sound start without replacing the one before it.
    EXPECT_EQ(post_interface_sound(s, "/h.MSE"), 8);
    EXPECT_EQ(post_interface_sound(s, "/s.MSE"), 9);
    EXPECT_EQ(post_interface_sound(s, "/h.MSE"), 8);
    EXPECT_TRUE(requested(s, 8, SoundRequest::PlayOnce));
    EXPECT_TRUE(requested(s, 9, SoundRequest::PlayOnce));
    EXPECT_STREQ(s.channels[9].path.data(), "/s.MSE");
}

TEST(SoundRequests, AdvanceStopsOnlyVoicesWithoutWaitAndOnlyWhenOneHoldsASound) {
    SoundState s;
    // No channel has a buffer yet, so there is nothing to cut and no stop is posted.
    stop_voices_on_advance(s, true);
    for (int ch = 0; ch < kSoundChannels; ++ch) EXPECT_FALSE(channel_has_requests(s.channels[size_t(ch)]));

    VolumeOnlyBuffer a, b;
    s.channels[12].buffer = &a;
    s.channels[13].buffer = &b;
    s.channels[13].wait = true;
    stop_voices_on_advance(s, false);  // a game without voices
    EXPECT_FALSE(requested(s, 12, SoundRequest::Stop));

    stop_voices_on_advance(s, true);
    // One voice with a sound is enough to stop the whole range: channels 10 and 11 have no buffer
    // and still get a stop. Only 13 is spared, because its wait flag is set.
    for (int ch = 10; ch < 18; ++ch) {
        EXPECT_EQ(requested(s, ch, SoundRequest::Stop), ch != 13) << ch;
        EXPECT_EQ(s.channels[size_t(ch)].voice_cut_wait != 0, ch != 13) << ch;
    }
    EXPECT_FALSE(requested(s, 18, SoundRequest::Stop));
    EXPECT_FALSE(requested(s, 0, SoundRequest::Stop));
    // The buffers are locals that go before the state does, so the pointers to them are cleared
    // first.
    for (SoundChannel& c : s.channels) c.buffer = nullptr;
}

TEST(SoundRequests, WhatHoldsTheScript) {
    struct Case {
        const char* name;
        void (*set)(SoundState&);
        bool holds;
    };
    const Case cases[] = {
        {"nothing", [](SoundState&) {}, false},
        {"wait flag of an effect", [](SoundState& s) { s.channels[4].wait = true; }, true},
        {"wait flag of BGM", [](SoundState& s) { s.channels[19].wait = true; }, true},
        {"voice cut", [](SoundState& s) { s.channels[11].voice_cut_wait = true; }, true},
        {"voice retry", [](SoundState& s) { s.voices[7].retry_pending = true; }, true},
        {"BGM retry", [](SoundState& s) { s.bgm[1].retry_pending = true; }, true},
        {"a waiting play not yet started", [](SoundState& s) { post_sound_request(s, 2, SoundRequest::PlayOnceWait); },
         true},
        {"a plain play", [](SoundState& s) { post_sound_request(s, 2, SoundRequest::PlayOnce); }, false},
        {"a voice's opening word", [](SoundState& s) { s.voices[0].opening = true; }, false},
    };
    for (const Case& c : cases) {
        SoundState s;
        s.hold_hint = true;  // the cases set the fields a post would have led to
        c.set(s);
        EXPECT_EQ(sound_holds_script(s), c.holds) << c.name;
    }
}

// The hold test skips the channels while nothing is in flight; a request's
// whole life, as the service carries it out, must still hold where it did.
TEST(SoundRequests, TheSkippedScanMissesNoHoldOfARequestsLife) {
    SoundState s;
    EXPECT_FALSE(sound_holds_script(s));
    SoundChannel& fx = s.channels[3];
    post_sound_request(s, 3, SoundRequest::PlayOnceWait);
    EXPECT_TRUE(sound_holds_script(s)) << "posted";
    latch_sound_requests(s);
    EXPECT_TRUE(sound_holds_script(s)) << "latched";
    // The wait is set before the pending kind is cleared, so at no moment between the two does the
    // script see a channel that holds nothing.
    fx.wait = true;  // started: the service clears the pending kind after setting the wait
    fx.pending[size_t(SoundRequest::PlayOnceWait)] = 0;
    fx.busy = false;
    EXPECT_TRUE(sound_holds_script(s)) << "playing";
    fx.wait = false;  // ended
    EXPECT_FALSE(sound_holds_script(s)) << "ended";
    // The hold test itself clears the hint once its scan finds nothing in flight; until the next
    // post it can answer without looking at the channels.
    EXPECT_EQ(s.hold_hint, 0u) << "nothing left in flight";

    // A plain voice play holds nothing, but may still end in a disc retry, which holds.
    post_sound_request(s, 11, SoundRequest::PlayOnce);
    latch_sound_requests(s);
    // The answer is false, yet the hint has to survive this call because a kind is still pending.
    // If it were dropped here, the retry set next would be missed.
    EXPECT_FALSE(sound_holds_script(s));
    s.voices[1].retry_pending = true;  // the retry keeps the kind pending
    EXPECT_TRUE(sound_holds_script(s)) << "retry";
    s.voices[1].retry_pending = false;
    // With the pending kinds gone too, channel 11 has nothing left in flight.
    s.channels[11].pending.fill(0);
    EXPECT_FALSE(sound_holds_script(s));

    // Cutting voices on a click holds until the stop has run.
    VolumeOnlyBuffer b;
    s.channels[12].buffer = &b;
    stop_voices_on_advance(s, true);
    EXPECT_TRUE(sound_holds_script(s)) << "voice cut";
    s.channels[12].buffer = nullptr;
}

}  // namespace
}  // namespace q
