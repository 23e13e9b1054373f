// An engine reset after a run behaves exactly as a freshly made one: the same
// scenario gives the same state, the same frames and the same variables, however
// much the earlier run had changed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/shell/engine_reset.h"
#include "engine/graphics/graphics_dump.h"
#include "engine/graphics/layer_motion.h"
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
    t.eng->gfx.frame.assign(size_t(kScreenPixels), 0u);
    t.eng->gfx.snapshot.assign(size_t(kScreenPixels), 0u);
    t.load_main(scenario, 2);
    game_thread_begin(*t.eng);
    for (int i = 0; i < ticks && game_tick(*t.eng); ++i) t.clock.now += 1;
    RunRecord r;
    dump_graphics_state(t.eng->gfx, r.dump["graphics"]);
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

// A run that fills the path tables and then shortens the paths leaves table
// entries no command reads again; the reset must not keep them for the next run.
TEST(EngineReset, EveryLayerIsByteForByteAFreshOneAfterAReset) {
    const std::vector<uint8_t> paths = assemble(
        "    canvas 4, 800, 600\n"
        "    view_path 4, 0, [(10, 20, 50), (30, 40, 100), (50, 60, 150)]\n"
        "    key_path 4, 0, [(320, 240, 500, 1, 9000, 0, 0, 0, 0, 100), (1, 2, 3, 2, 100, 0, 0, 1, 5, 200)]\n"
        "    wait 400\n"
        "    view_path 4, 0, []\n"
        "    key_path 4, 0, []\n"
        "    load_frames 5, 0, 0, [\"F01\", \"F02\"]\n"
        "    wait 5\n");
    TestEngine fresh;
    TestEngine reused;
    run(reused, paths, 600);
    ASSERT_EQ(reused.eng->gfx.layers[4].motion.key_path.count, 0) << "the paths were shortened";
    ASSERT_NE(reused.eng->gfx.layers[4].motion.key_path.points[2].time, 0u) << "a table entry was left behind";
    reset_engine_state(*reused.eng);
    for (size_t i = 0; i < reused.eng->gfx.layers.size(); ++i) {
        const void* got = &reused.eng->gfx.layers[i];
        const void* want = &fresh.eng->gfx.layers[i];
        EXPECT_EQ(std::memcmp(got, want, sizeof(Layer)), 0) << "layer " << i;
    }
}

// The hardest case for a reset that skips unchanged layers: a path ran and was
// replaced by an empty one at time 0, so every field of the layer is back to
// its fresh value except the table entries of the first path, which nothing
// reads any more.
TEST(EngineReset, ALayerDifferingOnlyInItsPathTablesIsResetToo) {
    TestEngine fresh;
    TestEngine reused;
    GraphicsState& g = reused.eng->gfx;
    KeyFrameInput key[2];
    key[0].x = 5;
    key[0].time = 100;
    key[1].time = 200;
    ViewPathInput view[1] = {{7, 9, 100}};
    ASSERT_TRUE(set_key_path(g, 4, key, 2, MotionStart::kNow, 0));
    ASSERT_TRUE(set_view_path(g, 4, view, 1, MotionStart::kNow, 0));
    end_motions_at_once(g, 4);
    ASSERT_TRUE(set_key_path(g, 4, nullptr, 0, MotionStart::kNow, 0));
    ASSERT_TRUE(set_view_path(g, 4, nullptr, 0, MotionStart::kNow, 0));
    end_motions_at_once(g, 4);
    // The view path's end settled the view: put it back as a fresh layer has it.
    Layer& L = g.layers[4];
    L.view_left = L.view_bottom = L.view_right = L.view_top = 0;
    ASSERT_EQ(g.layers[4].motion.key_path.points[1].x, 5) << "the first path's entry is still there";

    reset_engine_state(*reused.eng);
    EXPECT_EQ(std::memcmp(static_cast<const void*>(&g.layers[4]), &fresh.eng->gfx.layers[4], sizeof(Layer)), 0);
    EXPECT_EQ(g.layers[4].motion.key_path.points[1].x, 0);
    EXPECT_EQ(g.layers[4].motion.view_path.points[1].left, 0);
}

}  // namespace
}  // namespace q::test
