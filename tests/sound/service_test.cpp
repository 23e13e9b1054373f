/*
 * Runs the sound service pass by pass and checks the state after each step. latch_sound_requests
 * moves posted requests to pending and marks the channel busy; dispatch_sound_requests then
 * carries them out, reporting failed starts through the hooks; update_sound_fades and
 * update_ducking adjust the volumes. A dispatch acts on what is pending, so the tests latch before
 * each one. Time is passed in as a number, so nothing waits on a clock. The dispatch tests stream
 * real files through a StreamRig, while the fade and ducking tests need only buffers that hold a
 * volume.
 */
#include <gtest/gtest.h>

#include "engine/sound/channel_stream.h"
#include "engine/sound/sound_fades.h"
#include "engine/sound/sound_requests.h"
#include "engine/sound/sound_service.h"
#include "engine/sound/volume.h"
#include "support/volume_only_buffer.h"
#include "sound/stream_fixture.h"

namespace q::test {
namespace {

// Latching takes all the requests of a free channel at once, here a fade-out and a play, and
// clears their request flags. Channel 5 is already busy, so its request stays posted and is not
// lost.
TEST(SoundLatch, EveryRequestOfAFreeChannelIsLatchedAndABusyChannelWaits) {
    SoundState s;
    post_sound_request(s, 4, SoundRequest::FadeOut);
    post_sound_request(s, 4, SoundRequest::PlayOnce);
    s.channels[5].busy = true;
    post_sound_request(s, 5, SoundRequest::PlayLoop);
    EXPECT_TRUE(latch_sound_requests(s));
    EXPECT_TRUE(s.channels[4].pending[size_t(SoundRequest::PlayOnce)]);
    EXPECT_TRUE(s.channels[4].pending[size_t(SoundRequest::FadeOut)]);
    EXPECT_TRUE(s.channels[4].busy);
    EXPECT_FALSE(channel_has_requests(s.channels[4]) && s.channels[4].request[size_t(SoundRequest::PlayOnce)]);
    EXPECT_TRUE(s.channels[5].request[size_t(SoundRequest::PlayLoop)]) << "latched only after busy clears";
    EXPECT_FALSE(s.channels[5].pending[size_t(SoundRequest::PlayLoop)]);
}

// Play and stop latched in one pass run in that order: the BGM ends at once.
TEST(SoundDispatch, PlayThenStopLatchedTogetherEndsTheBgmAtOnce) {
    StreamRig rig;
    rig.dir.write("b.wav", wave_file(2, 44100, 16, stereo16(1000, [](uint32_t) { return 500; }), &rig.s.keys.bgm));
    set_channel_path(rig.s, 18, rig.dir / "b.wav");
    post_sound_request(rig.s, 18, SoundRequest::PlayLoop);
    post_sound_request(rig.s, 18, SoundRequest::Stop);
    latch_sound_requests(rig.s);
    // One dispatch both starts and stops the BGM, so the channel ends with no buffer, not busy and
    // free for the next request.
    dispatch_sound_requests(rig.env(), 0, StartFailureHooks{});
    EXPECT_EQ(rig.s.channels[18].buffer, nullptr);
    EXPECT_FALSE(rig.s.channels[18].busy);
    EXPECT_FALSE(channel_has_requests(rig.s.channels[18]));
}

// A load or the title return closes every channel at once: the old BGM is
// silent in the same tick, a request the old game posted never runs, and music
// the load screen starts right after plays on (a posted stop would end it).
TEST(SoundDispatch, ClosingAtOnceSilencesNowAndLetsANewStartPlay) {
    StreamRig rig;
    rig.dir.write("b.wav", wave_file(2, 44100, 16, stereo16(44100, [](uint32_t) { return 500; }), &rig.s.keys.bgm));
    set_channel_path(rig.s, 18, rig.dir / "b.wav");
    post_sound_request(rig.s, 18, SoundRequest::PlayLoop);
    latch_sound_requests(rig.s);
    dispatch_sound_requests(rig.env(), 0, StartFailureHooks{});
    ASSERT_NE(rig.s.channels[18].buffer, nullptr);
    set_channel_path(rig.s, 3, rig.dir / "b.wav");
    post_sound_request(rig.s, 3, SoundRequest::PlayOnce);  // the old game's, not yet served
    // Set by hand, as if the script had been waiting for this channel when the load began.
    rig.s.channels[18].wait = true;

    // Only the state is passed, with no SoundEnv, so the sound is stopped but its buffer stays
    // with the channel. The check on playing() below relies on that, and a later dispatch reuses
    // or releases the buffer.
    close_all_channels_at_once(rig.s);
    EXPECT_FALSE(rig.s.channels[18].wait) << "no wait of the old game holds the new one";
    EXPECT_FALSE(channel_has_requests(rig.s.channels[3])) << "the old game's request is dropped";
    EXPECT_FALSE(rig.s.channels[18].buffer->playing()) << "silent at once";

    set_channel_path(rig.s, 18, rig.dir / "b.wav");  // the load screen restarts the music
    // Posted with no pass in between, so the close and the new start meet in the same latch and
    // dispatch.
    post_sound_request(rig.s, 18, SoundRequest::PlayLoop);
    latch_sound_requests(rig.s);
    dispatch_sound_requests(rig.env(), 10, StartFailureHooks{});
    ASSERT_NE(rig.s.channels[18].buffer, nullptr);
    EXPECT_TRUE(rig.s.channels[18].buffer->playing()) << "the new music plays";
    // Channel 3 had a valid path and a posted play; an empty channel after a full pass shows that
    // the request was really dropped.
    EXPECT_EQ(rig.s.channels[3].buffer, nullptr);

    close_all_channels_at_once(rig.s);
    latch_sound_requests(rig.s);
    dispatch_sound_requests(rig.env(), 20, StartFailureHooks{});
    EXPECT_EQ(rig.s.channels[18].buffer, nullptr) << "with nothing to start, the next pass gives the buffer back";
}

// With no sound to fade, no fade may begin, and busy must still be cleared: a channel left busy
// would never have its later requests latched.
TEST(SoundDispatch, AFadeOutOfAChannelWithoutBufferOnlyClearsTheRequest) {
    StreamRig rig;
    post_fade_out(rig.s, 6, 1000);
    latch_sound_requests(rig.s);
    dispatch_sound_requests(rig.env(), 50, StartFailureHooks{});
    EXPECT_FALSE(rig.s.channels[6].fading_out);
    EXPECT_FALSE(rig.s.channels[6].busy);
    EXPECT_FALSE(channel_has_requests(rig.s.channels[6]));
}

TEST(SoundDispatch, AFailedEffectStartShowsItsMessageOnceAndDropsTheRequest) {
    StreamRig rig;
    set_channel_path(rig.s, 0, rig.dir / "missing.MSE");
    post_sound_request(rig.s, 0, SoundRequest::PlayOnce);
    int shown = 0;
    StartFailureHooks hooks;
    hooks.context = &shown;
    // The hook is a plain function pointer and cannot capture, so the counter travels through the
    // context pointer.
    hooks.show_error = [](void* c, const char*) { ++*static_cast<int*>(c); };
    // Three passes, because a request left pending after the failure would bring up the message
    // again on each of them.
    for (int pass = 0; pass < 3; ++pass) {
        latch_sound_requests(rig.s);
        dispatch_sound_requests(rig.env(), 0, hooks);
    }
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(rig.s.channels[0].busy);
    EXPECT_FALSE(channel_has_requests(rig.s.channels[0]));
}

// The box names only the file; the reader's reason (here a rate no device
// plays) is told on stderr and kept for the dump.
TEST(SoundDispatch, AFailedStartTellsTheReasonBesideTheBox) {
    StreamRig rig;
    // The file exists and is well formed apart from its rate, so the failure comes from reading
    // the header and not from a missing file.
    rig.dir.write("fast.MSE", wave_file(1, 500000000, 8, std::vector<uint8_t>(64, 0), nullptr));
    set_channel_path(rig.s, 0, rig.dir / "fast.MSE");
    post_sound_request(rig.s, 0, SoundRequest::PlayOnce);
    std::string box;
    ReportLog reports;
    StartFailureHooks hooks;
    hooks.context = &box;
    hooks.show_error = [](void* c, const char* text) { *static_cast<std::string*>(c) = text; };
    hooks.reports = &reports;
    testing::internal::CaptureStderr();
    latch_sound_requests(rig.s);
    dispatch_sound_requests(rig.env(), 0, hooks);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(box, start_failure_text((rig.dir / "fast.MSE").c_str()));
    // The slash binds tighter than the plus, so the path is joined first and then placed in the
    // sentence.
    const std::string said = "sound channel 0: " + rig.dir / "fast.MSE" + ": its sample rate 500000000 Hz";
    EXPECT_NE(err.find(said), std::string::npos) << err;
    uint32_t not_kept = 0;
    const std::vector<std::string> lines = reported_lines(reports, not_kept);
    ASSERT_EQ(lines.size(), 1u);
    // A search with rfind limited to position 0 is a test for how the line starts; what follows
    // the rate is left open.
    EXPECT_EQ(lines[0].rfind(said, 0), 0u) << lines[0];
}

// Answering Retry starts nothing by itself. It sets the retry flag, which holds the script, and
// leaves the kind pending, so a later dispatch finds the work again without a new post.
TEST(SoundDispatch, AMissingBgmDiscRetriesThroughThePendingRequest) {
    StreamRig rig;
    set_channel_path(rig.s, 19, rig.dir / "later.BGM");
    post_sound_request(rig.s, 19, SoundRequest::PlayLoop);
    int asked = 0;
    StartFailureHooks hooks;
    hooks.context = &asked;
    hooks.ask_disc = [](void* c, bool) { ++*static_cast<int*>(c); return DiscAnswer::Retry; };
    latch_sound_requests(rig.s);
    dispatch_sound_requests(rig.env(), 0, hooks);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(rig.s.bgm[1].retry_pending);
    EXPECT_TRUE(sound_holds_script(rig.s));
    EXPECT_TRUE(rig.s.channels[19].pending[size_t(SoundRequest::PlayLoop)]);
    // The disc is back: the next pass starts it and the script goes on.
    rig.dir.write("later.BGM", wave_file(2, 44100, 16, stereo16(1000, [](uint32_t) { return 7; }), &rig.s.keys.bgm));
    // Nothing new has been posted, so this pass can only act on the kind still pending from the
    // failed start.
    latch_sound_requests(rig.s);
    dispatch_sound_requests(rig.env(), 0, hooks);
    // The start succeeds this time, so the disc is not asked for again.
    EXPECT_EQ(asked, 1);
    EXPECT_NE(rig.s.channels[19].buffer, nullptr);
    EXPECT_FALSE(sound_holds_script(rig.s));
    close_all_channels(rig.env());
}

// The disc-error dialog answers later: until then the request waits, pending,
// and nothing is started or asked anew; a retry then starts it, a quit drops it.
TEST(SoundDispatch, WhileTheDiscDialogWaitsTheRequestWaitsThenRetriesOrQuits) {
    // Plays the dialog's part and counts the calls. It answers Waiting as long as waits is above 0
    // and then gives the final answer: with waits at 3, the first three asks wait and the fourth
    // returns the chosen one.
    struct Asker {
        int opened = 0, asked = 0, quits = 0, waits = 0;
        DiscAnswer then = DiscAnswer::Retry;
    };
    for (DiscAnswer then : {DiscAnswer::Retry, DiscAnswer::Quit}) {
        StreamRig rig;
        set_channel_path(rig.s, 12, rig.dir / "V.KOE");
        post_sound_request(rig.s, 12, SoundRequest::PlayOnce);
        Asker a;
        a.waits = 3;
        a.then = then;
        StartFailureHooks hooks;
        hooks.context = &a;
        hooks.ask_disc = [](void* c, bool open) {
            Asker& k = *static_cast<Asker*>(c);
            // The flag is true only on the first ask about a failure, when the dialog is to be
            // opened; later asks just look for the answer. Adding the bool counts the openings.
            k.opened += open;
            ++k.asked;
            return k.waits-- > 0 ? DiscAnswer::Waiting : k.then;
        };
        hooks.quit = [](void* c) { ++static_cast<Asker*>(c)->quits; };
        for (int pass = 0; pass < 3; ++pass) {
            latch_sound_requests(rig.s);
            dispatch_sound_requests(rig.env(), 0, hooks);
            EXPECT_TRUE(rig.s.channels[12].pending[size_t(SoundRequest::PlayOnce)]) << "pass " << pass;
        }
        EXPECT_EQ(a.opened, 1) << "one dialog for one failure";
        EXPECT_EQ(a.asked, 3);
        EXPECT_FALSE(rig.s.voices[2].retry_pending) << "the script is not held while the dialog asks";
        // The file is there before the answer arrives, so what happens next depends on the answer
        // alone and not on the disc.
        rig.dir.write("V.KOE", wave_file(1, 22050, 16, std::vector<uint8_t>(4000, 0), &rig.s.keys.voice));
        latch_sound_requests(rig.s);
        dispatch_sound_requests(rig.env(), 0, hooks);  // the answer
        if (then == DiscAnswer::Retry) {
            EXPECT_TRUE(rig.s.voices[2].retry_pending);
            // The pass that receives Retry only marks the retry, even though the file could
            // already be opened. The script is held from here until the next pass starts the
            // sound.
            EXPECT_EQ(rig.s.channels[12].buffer, nullptr) << "started at the next pass";
            latch_sound_requests(rig.s);
            dispatch_sound_requests(rig.env(), 0, hooks);
            EXPECT_NE(rig.s.channels[12].buffer, nullptr);
            EXPECT_FALSE(sound_holds_script(rig.s));
            EXPECT_EQ(a.quits, 0);
        } else {
            EXPECT_EQ(a.quits, 1);
            // Quitting drops the pending kind and clears busy, so the file, although present now,
            // is never started.
            EXPECT_FALSE(channel_has_requests(rig.s.channels[12]));
            EXPECT_FALSE(rig.s.channels[12].busy);
            EXPECT_FALSE(sound_holds_script(rig.s));
        }
        // Three waiting asks and one answer make four. The pass that starts the sound after a
        // retry does not ask.
        EXPECT_EQ(a.asked, 4) << "asked no more once answered";
        close_all_channels(rig.env());
    }
}

// Through the service as the game thread runs it: a waiting play holds the
// script until its channel closes, and a fade-in it starts is stepped by the
// frame's fade pass (which passes over the channels while none fades).
TEST(SoundDispatch, AWaitingFadeInHoldsUntilItsChannelClosesAndIsStepped) {
    StreamRig rig;
    rig.dir.write("f.wav", wave_file(2, 44100, 16, stereo16(44100, [](uint32_t) { return 300; }), &rig.s.keys.effect));
    set_channel_path(rig.s, 5, rig.dir / "f.wav");
    set_fade_duration(rig.s, 5, 100);
    // A fade pass with nothing fading. The fade started later must still be noticed by the passes
    // after it, so its start has to set the fade hint again.
    update_sound_fades(rig.s, GroupVolumes{}, 0);
    EXPECT_FALSE(sound_holds_script(rig.s)) << "nothing in flight";
    post_sound_request(rig.s, 5, SoundRequest::FadeInLoopWait);
    EXPECT_TRUE(sound_holds_script(rig.s)) << "posted";
    latch_sound_requests(rig.s);
    dispatch_sound_requests(rig.env(), 1000, StartFailureHooks{});
    SoundChannel& c = rig.s.channels[5];
    ASSERT_NE(c.buffer, nullptr);
    EXPECT_TRUE(sound_holds_script(rig.s)) << "playing with its wait";
    // The fade began at 1000 and lasts 100 ms, so at 1050 half of it is done: 10000 * 50 / 100 =
    // 5000. At 1200 it is past its end and the volume stops at 10000 exactly.
    update_sound_fades(rig.s, GroupVolumes{}, 1050);
    EXPECT_TRUE(c.fading_in);
    EXPECT_EQ(c.current_volume, 5000);
    update_sound_fades(rig.s, GroupVolumes{}, 1200);
    EXPECT_FALSE(c.fading_in);
    EXPECT_EQ(c.current_volume, 10000);
    // Closing the channel clears its wait, which is what lets the script go on; the end of the
    // fade-in did not.
    close_channel(rig.env(), 5);
    EXPECT_FALSE(sound_holds_script(rig.s)) << "closed";
}

// The least a fade needs: a state, a buffer that only holds a volume, and group volumes of 8000,
// below full so that a fade ending at full volume instead of the group's would be seen.
struct FadeRig {
    SoundState s;
    VolumeOnlyBuffer buffer;
    GroupVolumes v{8000, 8000, 8000};
};

TEST(SoundFades, FadeInOfLengthZeroSetsTheGroupVolumeAtTheNextFrame) {
    FadeRig r;
    SoundChannel& c = r.s.channels[2];
    c.buffer = &r.buffer;
    c.fading_in = true;
    r.s.fade_hint = true;  // as the fade-in's start sets it
    c.fade_start = 100;
    // A length of zero leaves no fraction to work out. At 100 no time has passed and the fade
    // stays on; at 116 it is over and goes straight to its target.
    c.fade_length = 0;
    c.target_volume = 8000;
    update_sound_fades(r.s, r.v, 100);
    EXPECT_TRUE(c.fading_in) << "nothing happens in the frame that started it";
    update_sound_fades(r.s, r.v, 116);
    EXPECT_FALSE(c.fading_in);
    EXPECT_EQ(r.buffer.volume(), volume_to_attenuation(8000));
    EXPECT_EQ(c.current_volume, 8000);
}

TEST(SoundFades, FadeOutLowersThenPostsTheStopButNotWhileMinimised) {
    FadeRig r;
    SoundChannel& c = r.s.channels[18];
    c.buffer = &r.buffer;
    c.current_volume = 8000;
    c.fading_out = true;
    r.s.fade_hint = true;  // as the fade-out's start sets it
    c.fade_start = 0;
    c.fade_length = 1000;
    c.target_volume = 8000;
    c.volume_drop = 0;
    // Half of the 1000 ms have passed, so half of the 8000 is left.
    update_sound_fades(r.s, r.v, 500);
    EXPECT_EQ(r.buffer.volume(), volume_to_attenuation(4000));
    mute_minimised(r.s);
    // The fade is past its end here, but while muted the pass neither posts the stop nor touches
    // the volume, which stays at the -10000 set by the mute.
    update_sound_fades(r.s, r.v, 1200);
    EXPECT_FALSE(c.request[size_t(SoundRequest::Stop)]) << "waits for the restore";
    EXPECT_EQ(r.buffer.volume(), -10000);
    unmute_minimised(r.s, r.v);
    // After the restore the fade is judged by the clock again: 1216 is beyond its 1000 ms, so this
    // pass posts the stop.
    update_sound_fades(r.s, r.v, 1216);
    EXPECT_TRUE(c.request[size_t(SoundRequest::Stop)]);
}

// Channel 0 is an effect, 18 the BGM and 10 a voice. A started voice lowers the first two from
// 8000 to 6000, and the ducked flag keeps a second voice from lowering them further.
TEST(SoundDucking, ASecondVoiceDoesNotDuckAgainAndAVoiceEndingRestores) {
    FadeRig r;
    std::array<VolumeOnlyBuffer, 3> b;
    r.s.channels[0].buffer = &b[0];
    r.s.channels[18].buffer = &b[1];
    r.s.channels[10].buffer = &b[2];
    r.s.ducking.voice_started = true;
    // Latching turns the note that a voice has started into a duck request, which update_ducking
    // then carries out. Once ducked, the same latch makes no new request.
    latch_sound_requests(r.s);
    update_ducking(r.s, r.v);
    EXPECT_TRUE(r.s.ducking.ducked);
    EXPECT_EQ(b[0].volume(), volume_to_attenuation(6000));
    EXPECT_EQ(b[1].volume(), volume_to_attenuation(6000));
    EXPECT_EQ(b[2].volume(), 1) << "voices are never ducked";
    r.s.ducking.voice_started = true;  // a second voice
    latch_sound_requests(r.s);
    EXPECT_FALSE(r.s.ducking.duck_request);
    r.s.ducking.restore_request = true;  // the voice ended by itself
    update_ducking(r.s, r.v);
    EXPECT_FALSE(r.s.ducking.ducked);
    EXPECT_EQ(b[0].volume(), volume_to_attenuation(8000));
    EXPECT_EQ(b[1].volume(), volume_to_attenuation(8000));
}

}  // namespace
}  // namespace q::test
