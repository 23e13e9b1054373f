// How long the game thread asks to wait when a tick has nothing to do: a
// present that would leave the frame as it is gives no reason to wake (input
// wakes the thread), so a still choice menu waits the longest idle wait and a
// waiting page until the cursor's next frame; a page being revealed still
// wakes for each character. The deterministic clock keeps its short steps, so
// the run itself is the same as ever.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/shell/shutdown.h"
#include "engine/shell/startup.h"
#include "engine/text/message_state.h"
#include "support/headless_rig.h"

namespace q {
namespace {

namespace fs = std::filesystem;

// The virtual game clock, noting what each idle wait allows.
class NotingClock final : public Clock {
public:
    NotingClock(Clock& inner, const Engine& eng) : inner_(inner), eng_(eng) {}
    uint32_t now_ms() override { return inner_.now_ms(); }
    void sleep_ms(uint32_t ms) override { inner_.sleep_ms(ms); }
    void idle_wait(uint32_t ms, uint32_t longest_ms) override {
        if (noting) waits.push_back({inner_.now_ms(), longest_ms, eng_.text.render.cursor_frame});
        inner_.idle_wait(ms, longest_ms);
    }
    struct Wait {
        uint32_t at, longest;
        uint32_t cursor_shown;  // the waiting cursor's frame on the window
    };
    std::vector<Wait> waits;
    bool noting = false;

private:
    Clock& inner_;
    const Engine& eng_;
};

struct IdleCase {
    const char* name;
    const char* scenario;
    uint8_t text_speed;
    // Longest: every wait is the longest idle wait, 50 ms. CursorFrame: a wait
    // shorter than that ends where the cursor shows another frame. NextCharacter:
    // no wait passes the next character's time.
    enum { Longest, CursorFrame, NextCharacter } rule;
};

const IdleCase kCases[] = {
    {"StillChoiceMenu",
     "    message_window_on\n    text \"ようこそ\"\n    choice 170, [\"はじめから\", \"終わる\"]\n    end\n", 0,
     IdleCase::Longest},
    {"WaitingPage", "    text \"静かなページ。\"\n    page_wait\n    end\n", 0, IdleCase::CursorFrame},
    {"PageBeingRevealed",
     "    text \"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん\"\n"
     "    page_wait\n    end\n",
     100, IdleCase::NextCharacter},
};

class IdleWait : public ::testing::TestWithParam<IdleCase> {};

TEST_P(IdleWait, WaitsUntilTheNextThingThatChangesTheFrame) {
    const IdleCase& c = GetParam();
    const fs::path root = test::build_headless_game("idle-wait", c.scenario, c.text_speed);
    auto rig = std::make_unique<test::HeadlessRig>(root);
    NotingClock clock(rig->game_clock, *rig->eng);
    rig->eng->plat.clock = &clock;
    ASSERT_EQ(start_engine(*rig->eng, nullptr), StartOutcome::Running);
    DeterministicLoop loop(*rig->eng, rig->time, rig->game_clock, rig->main_clock, rig->thread);
    rig->run_until(loop, 1500);
    clock.noting = true;
    rig->run_until(loop, 3000);
    clock.noting = false;
    ASSERT_FALSE(clock.waits.empty()) << "no idle waits";
    const uint32_t speed = c.text_speed;
    int wrong = 0;
    for (const NotingClock::Wait& w : clock.waits) {
        bool ok = true;
        switch (c.rule) {
            case IdleCase::Longest: ok = w.longest == 50; break;
            case IdleCase::CursorFrame:
                ok = w.longest == 50 || (w.at + w.longest) / kWaitCursorFrameMs % kWaitCursorFrames != w.cursor_shown;
                break;
            case IdleCase::NextCharacter: ok = w.longest <= speed + 1u; break;
        }
        if (!ok && wrong++ < 5)
            ADD_FAILURE() << "at " << w.at << " ms the wait allowed " << w.longest << " ms (cursor frame shown "
                          << w.cursor_shown << ")";
    }
    EXPECT_EQ(wrong, 0) << "of " << clock.waits.size() << " waits";
    release_all(*rig->eng);
    rig.reset();
    fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(Cases, IdleWait, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace q
