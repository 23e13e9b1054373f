// Cost of the game thread's tick when nothing is to be done (the context waits
// for a click), and when it runs one non-blocking command, each against a read
// of the steady clock timed alternately in the same loop (ratio = tick / clock
// read, medians).
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/support/ratio_loop.h"
#include "engine/script/game_thread.h"
#include "tests/support/fake_platform.h"

namespace {

// The reference: one read of the steady clock.
void clock_read() { benchmark::DoNotOptimize(std::chrono::steady_clock::now()); }

// A tick and a clock read are both short: each sample times a batch.
constexpr int kBatch = 1000;

void BM_TickIdle(benchmark::State& state) {
    q::test::TestEngine t;
    t.load_main(std::vector<uint8_t>(64, 0));
    t.eng->script.contexts[0].click_wait = true;
    q::game_thread_begin(*t.eng);
    q::bench::ratio_loop_batched(
        state, kBatch,
        [&] {
            q::game_tick(*t.eng);
            t.clock.sleeps.clear();
        },
        kBatch, clock_read);
    state.SetItemsProcessed(int64_t(state.iterations()) * kBatch);
}
BENCHMARK(BM_TickIdle)->UseManualTime();

void BM_TickOneCommand(benchmark::State& state) {
    q::test::TestEngine t;
    std::vector<uint8_t> script(2 * 1000000, 0);
    for (size_t i = 0; i < script.size(); i += 2) script[i] = 0x40;
    t.load_main(script);
    q::game_thread_begin(*t.eng);
    q::ScriptContext& c = t.eng->script.contexts[0];
    q::bench::ratio_loop_batched(
        state, kBatch,
        [&] {
            if (c.position + 2 > c.length) c.position = 0;
            q::game_tick(*t.eng);
            t.clock.sleeps.clear();
        },
        kBatch, clock_read);
    state.SetItemsProcessed(int64_t(state.iterations()) * kBatch);
}
BENCHMARK(BM_TickOneCommand)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
