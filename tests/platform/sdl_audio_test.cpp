// The SDL sound device on SDL's dummy output, which plays in real time without
// sound hardware: it closes in silence and opens again for the next sound.
#include "platform/sdl/sdl_audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

namespace q {
namespace {

// Polls `done` for up to `ms` milliseconds.
bool within_ms(int ms, const std::function<bool()>& done) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

TEST(SdlAudio, TheDeviceClosesInSilenceAndOpensAgainForTheNextSound) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudio audio(200);
    Result<AudioDevice*> opened = audio.open(44100);
    ASSERT_TRUE(opened) << opened.message();
    AudioDevice* device = *opened;
    EXPECT_TRUE(audio.device_open()) << "open from the start, so that start-up knows there is one";

    SoundBuffer* b = device->create_buffer(WaveFormat{}, 44100 * 4);  // one second
    ASSERT_NE(b, nullptr);
    b->play_looping();
    EXPECT_TRUE(within_ms(2000, [&] { return b->play_cursor() > 0; })) << "the mix runs";
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_TRUE(audio.device_open()) << "a playing buffer keeps it open";

    b->stop();
    EXPECT_TRUE(within_ms(3000, [&] { return !audio.device_open(); })) << "closed after the silence";
    const uint32_t stopped_at = b->play_cursor();

    b->play_looping();
    EXPECT_TRUE(within_ms(3000, [&] { return audio.device_open(); })) << "opened again by the start";
    EXPECT_TRUE(within_ms(2000, [&] { return b->play_cursor() != stopped_at; })) << "and mixing";

    b->stop();
    device->release_buffer(b);
    audio.close();
    EXPECT_FALSE(audio.device_open());
}

}  // namespace
}  // namespace q
