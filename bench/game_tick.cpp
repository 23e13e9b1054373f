// Cost of the game thread's tick when nothing is to be done (the context waits
// for a click), and when it runs one non-blocking command, against a read of
// the steady clock measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/script/game_thread.h"
#include "tests/support/fake_platform.h"

namespace {

void BM_ReferenceClockRead(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(std::chrono::steady_clock::now());
}
BENCHMARK(BM_ReferenceClockRead);

void BM_TickIdle(benchmark::State& state) {
    q::test::TestEngine t;
    t.load_main(std::vector<uint8_t>(64, 0));
    t.eng->script.contexts[0].click_wait = 1;
    q::game_thread_begin(*t.eng);
    for (auto _ : state) {
        q::game_tick(*t.eng);
        t.clock.sleeps.clear();
    }
}
BENCHMARK(BM_TickIdle);

void BM_TickOneCommand(benchmark::State& state) {
    q::test::TestEngine t;
    std::vector<uint8_t> script(2 * 1000000, 0);
    for (size_t i = 0; i < script.size(); i += 2) script[i] = 0x40;
    t.load_main(script);
    q::game_thread_begin(*t.eng);
    q::ScriptContext& c = t.eng->script.contexts[0];
    for (auto _ : state) {
        if (c.position + 2 > c.length) c.position = 0;
        q::game_tick(*t.eng);
        t.clock.sleeps.clear();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_TickOneCommand);

}  // namespace

BENCHMARK_MAIN();
