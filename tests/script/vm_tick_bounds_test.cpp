#include <gtest/gtest.h>

#include "engine/script/game_thread.h"
#include "support/fake_platform.h"

namespace q {
namespace {

// A jump far past the end of the script: the tick's look at the next command
// and the fetch itself stay inside the buffer, and the context stops.
TEST(TickBounds, AJumpPastTheEndStopsTheContextWithoutReadingOutside) {
    for (uint32_t target : {0xFFFFFFFFu, 0xFFFFFFFEu, 0xFFFFFFFDu, 7u, 8u}) {
        test::TestEngine t;
        t.load_main({0x00, 0x00, 0x00, 0x30, uint8_t(target >> 24), uint8_t(target >> 16), uint8_t(target >> 8),
                     uint8_t(target)},
                    2);
        game_thread_begin(*t.eng);
        testing::internal::CaptureStderr();
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(game_tick(*t.eng));
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(t.eng->script.contexts[0].stopped) << std::hex << target;
    }
}

}  // namespace
}  // namespace q
