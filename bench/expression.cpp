// Evaluation of a 20-token condition as command 0x40 reduces it, and the whole
// 0x40 command through fetch and dispatch, each against a 100-byte memcpy timed
// alternately in the same loop (ratio = subject / memcpy, medians).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "bench/support/ratio_loop.h"
#include "engine/script/expression.h"
#include "engine/script/vm.h"
#include "tests/support/fake_platform.h"

namespace {

using namespace q;

void put_token(std::vector<uint8_t>& out, uint8_t type, int32_t value = 0) {
    out.push_back(type);
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(uint32_t(value) >> shift));
}

// ( ( ( V1 + 3 ) > V2 ) && ( V3 = 4 ) || V4 ) and the end token: 20 tokens.
std::vector<uint8_t> condition() {
    std::vector<uint8_t> t;
    put_token(t, kTokOpen);
    put_token(t, kTokOpen);
    put_token(t, kTokOpen);
    put_token(t, kTokVariable, 1);
    put_token(t, kTokAdd);
    put_token(t, kTokConstant, 3);
    put_token(t, kTokClose);
    put_token(t, kTokGreater);
    put_token(t, kTokVariable, 2);
    put_token(t, kTokClose);
    put_token(t, kTokAnd);
    put_token(t, kTokOpen);
    put_token(t, kTokVariable, 3);
    put_token(t, kTokEqual);
    put_token(t, kTokConstant, 4);
    put_token(t, kTokClose);
    put_token(t, kTokOr);
    put_token(t, kTokVariable, 4);
    put_token(t, kTokClose);
    put_token(t, kTokEnd);
    return t;  // 20 tokens of 5 bytes
}

// The reference: 100 bytes copied.
struct Memcpy100 {
    std::vector<uint8_t> a = std::vector<uint8_t>(100, 1), b = std::vector<uint8_t>(100);
    void operator()() {
        std::memcpy(b.data(), a.data(), a.size());
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
};

// Both sides are far shorter than a clock read: each sample times a batch.
constexpr int kBatch = 1000;

void BM_Condition20Tokens(benchmark::State& state) {
    auto s = std::make_unique<ScriptState>();
    s->variables[1] = 5;
    s->variables[2] = 6;
    s->variables[3] = 4;
    std::vector<uint8_t> tokens = condition();
    Memcpy100 copy;
    bench::ratio_loop_batched(
        state, kBatch,
        [&] {
            int32_t v = evaluate_expression(s->flow.expr, *s, tokens.data(), tokens.size());
            benchmark::DoNotOptimize(v);
        },
        kBatch, copy);
    state.SetItemsProcessed(int64_t(state.iterations()) * kBatch);
}
BENCHMARK(BM_Condition20Tokens)->UseManualTime();

// The command 0x40 with the same condition, jumping back to itself.
void BM_ConditionalJumpCommand(benchmark::State& state) {
    test::TestEngine t;
    std::vector<uint8_t> tokens = condition();
    std::vector<uint8_t> script = {0, 0, 0x00, 0x40, 0, uint8_t(tokens.size()), 0, 0, 0, 2};
    script.reserve(script.size() + tokens.size() + 6);
    script.insert(script.end(), tokens.begin(), tokens.end());
    script.insert(script.end(), {0x00, 0x30, 0, 0, 0, 2});  // jump back when true
    t.load_main(script, 2);
    t.eng->script.variables[1] = 5;
    t.eng->script.variables[2] = 6;
    t.eng->script.variables[3] = 4;
    Memcpy100 copy;
    bench::ratio_loop_batched(
        state, kBatch, [&] { fetch_and_dispatch(*t.eng, kMainContext); }, kBatch, copy);
    state.SetItemsProcessed(int64_t(state.iterations()) * kBatch);
}
BENCHMARK(BM_ConditionalJumpCommand)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
