// Commands per second of a script that never blocks: through fetch and dispatch
// alone, and through the game thread's tick (one command per tick), with the
// number of heap allocations per command (which must be 0).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/allocation_counter.h"
#include "engine/script/game_thread.h"
#include "engine/script/vm.h"
#include "engine/engine.h"
#include "tools/scenario_assembler.h"

namespace {

class StillClock final : public q::Clock {
public:
    uint32_t now_ms() override { return now; }
    void sleep_ms(uint32_t ms) override { now += ms; }
    uint32_t now = 1000;
};

// Arithmetic and a jump, forever; or commands whose behaviour only consumes
// operands (a canvas declaration and a sound command).
const char* kArithmetic =
    "    result V[1]\n"
    "loop:\n"
    "    add 1\n"
    "    mul_var V[2]\n"
    "    xor 0x55\n"
    "    jump loop\n";
const char* kCondition =
    "    result V[1]\n"
    "loop:\n"
    "    add 1\n"
    "    if V[1] > 3 && V[2] * 2 + V[3] < 100 || V[4] == 0 else loop\n"
    "    jump loop\n";

struct Fixture {
    StillClock clock;
    std::unique_ptr<q::Engine> eng = std::make_unique<q::Engine>();

    explicit Fixture(const char* source) {
        eng->plat.clock = &clock;
        eng->plat.main_clock = &clock;
        eng->gfx.frame.assign(size_t(q::kScreenPixels), 0u);
        eng->gfx.snapshot.assign(size_t(q::kScreenPixels), 0u);
        q::fill_opcode_table(eng->opcodes);
        q::tool::AsmResult r = q::tool::assemble_scenario(source, "bench.qs", {});
        q::ScriptContext& c = eng->script.contexts[q::kMainContext];
        c.buffer = r.bytes;
        c.length = uint32_t(r.bytes.size());
        c.position = 2;
        c.active = true;
        eng->script.variables[2] = 3;
        eng->game.quit = false;
    }
};

// The allocations a command makes, counted over a stretch of commands run
// after the timed loop with nothing of the benchmark library in between (its
// own bookkeeping around the timed loop allocates now and then).
constexpr int kCountedCommands = 1'000'000;

template <class Step>
void report(benchmark::State& state, Step step) {
    state.SetItemsProcessed(int64_t(state.iterations()));
    const uint64_t before = q::bench::allocations();
    for (int i = 0; i < kCountedCommands; ++i) step();
    state.counters["allocations_per_command"] = double(q::bench::allocations() - before) / kCountedCommands;
}

void BM_Dispatch(benchmark::State& state, const char* source) {
    Fixture f(source);
    auto step = [&] { q::fetch_and_dispatch(*f.eng, q::kMainContext); };
    for (auto _ : state) step();
    report(state, step);
}

void BM_Tick(benchmark::State& state, const char* source) {
    Fixture f(source);
    q::game_thread_begin(*f.eng);
    auto step = [&] { q::game_tick(*f.eng); };
    for (auto _ : state) step();
    report(state, step);
}

// A reference measured in the same run: one indirect call per command.
void noop_handler(q::Engine& eng) { eng.game.present_bit ^= 1; }

void BM_IndirectCallReference(benchmark::State& state) {
    Fixture f(kArithmetic);
    q::CommandHandler h = noop_handler;
    benchmark::DoNotOptimize(h);
    for (auto _ : state) {
        h(*f.eng);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

BENCHMARK_CAPTURE(BM_Dispatch, arithmetic, kArithmetic);
BENCHMARK_CAPTURE(BM_Dispatch, condition, kCondition);
BENCHMARK_CAPTURE(BM_Tick, arithmetic, kArithmetic);
BENCHMARK_CAPTURE(BM_Tick, condition, kCondition);
BENCHMARK(BM_IndirectCallReference);

}  // namespace

BENCHMARK_MAIN();
