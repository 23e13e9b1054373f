// An engine reset after a run behaves exactly as a freshly made one: the same
// scenario gives the same state, the same frames and the same variables, however
// much the earlier run had changed.
#include <gtest/gtest.h>

#include <string>

#include "engine/shell/engine_reset.h"
#include "engine/graphics/graphics_dump.h"
#include "engine/script/context_dump.h"
#include "engine/script/game_thread.h"
#include "engine/script/vm.h"
#include "graphics_fixture.h"
#include "tools/scenario_assembler.h"

namespace q::test {
namespace {

// What a run leaves: the dumps of the graphics, contexts and tick state, the
// variables and the frame.
struct RunRecord {
    nlohmann::json dump;
    std::vector<int32_t> variables;
    std::vector<uint32_t> frame;
};

std::vector<uint8_t> assemble(const std::string& source) {
    tool::AsmResult r = tool::assemble_scenario(source, "reset.qs", {});
    EXPECT_TRUE(r.errors.empty()) << r.errors[0];
    return r.bytes;
}

RunRecord run(TestEngine& t, const std::vector<uint8_t>& scenario, int ticks) {
    t.clock.now = 1000;
    t.eng->gfx.frame.assign(size_t(kFramePixels), 0u);
    t.eng->gfx.snapshot.assign(size_t(kFramePixels), 0u);
    t.load_main(scenario, 2);
    game_thread_begin(*t.eng);
    for (int i = 0; i < ticks && game_tick(*t.eng); ++i) t.clock.now += 1;
    RunRecord r;
    dump_graphics_state(*t.eng, r.dump["graphics"]);
    dump_contexts(t.eng->script, r.dump["contexts"]);
    dump_game_thread_state(t.eng->game, r.dump["game"]);
    r.variables.assign(t.eng->script.variables.begin(), t.eng->script.variables.end());
    r.frame = t.eng->gfx.frame;
    return r;
}

TEST(EngineReset, AResetEngineRunsAScenarioExactlyAsAFreshOne) {
    const std::vector<uint8_t> scenario = assemble(
        "    canvas 3, 800, 600\n"
        "    move_view 3, 10, 20\n"
        "    set_screen_window 3, 5, 6, 300, 200\n"
        "    result V[7]\n"
        "    set 0\n"
        "loop:\n"
        "    add 3\n"
        "    wait 2\n"
        "    if V[7] < 90 else done\n"
        "    jump loop\n"
        "done:\n"
        "    click_wait\n"
        "    jump done\n");
    // Another run that changes much: layers, views, variables, a second context,
    // a halted script.
    const std::vector<uint8_t> other = assemble(
        "    canvas 9, 1280, 960\n"
        "    canvas 200, 64, 64\n"
        "    move_view 9, 4294967295, 2147483648\n"
        "    result V[7]\n"
        "    set 12345\n"
        "    result V[29999]\n"
        "    set 4294967295\n"
        "    effect_no_wait 1, 0\n"
        "    presentation_off\n"
        "    forbid_skipping\n"
        "    timer_start\n"
        "    wait 5\n"
        "    bytes 0xFF, 0xFF, 0xFF\n");

    TestEngine fresh;
    RunRecord want = run(fresh, scenario, 400);
    ASSERT_EQ(want.variables[7], 90) << "the scenario ran to its end";

    TestEngine reused;
    run(reused, other, 200);
    Platform plat = reused.eng->plat;
    reset_engine_state(*reused.eng);
    EXPECT_EQ(reused.eng->plat.window, plat.window) << "the platform stays";
    RunRecord got = run(reused, scenario, 400);
    EXPECT_EQ(got.dump, want.dump);
    EXPECT_EQ(got.variables, want.variables);
    EXPECT_TRUE(got.frame == want.frame);

    // And once more after the same scenario: a reset is as good the second time.
    reset_engine_state(*reused.eng);
    RunRecord again = run(reused, scenario, 400);
    EXPECT_EQ(again.dump, want.dump);
}

}  // namespace
}  // namespace q::test
