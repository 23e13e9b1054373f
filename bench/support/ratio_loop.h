// Times a subject and a reference in the same loop and reports their ratio
// (best of each), so that figures compare across machines.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace q::bench {

using BenchClock = std::chrono::steady_clock;

inline double seconds_between(BenchClock::time_point a, BenchClock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

template <typename Subject, typename Reference>
void ratio_loop(benchmark::State& state, Subject subject, Reference reference) {
    double best_subject = 1e9, best_reference = 1e9;
    for (auto _ : state) {
        auto t0 = BenchClock::now();
        subject();
        auto t1 = BenchClock::now();
        reference();
        auto t2 = BenchClock::now();
        best_subject = std::min(best_subject, seconds_between(t0, t1));
        best_reference = std::min(best_reference, seconds_between(t1, t2));
        state.SetIterationTime(seconds_between(t0, t1));
    }
    state.counters["ratio"] = best_subject / best_reference;
    state.counters["subject_ms"] = best_subject * 1e3;
    state.counters["reference_ms"] = best_reference * 1e3;
}

}  // namespace q::bench
