// Times a subject and a reference alternately in the same loop and reports
// the ratio of their medians, so that figures compare across machines and a
// burst of load on the machine moves both sides alike.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace q::bench {

using BenchClock = std::chrono::steady_clock;

inline double seconds_between(BenchClock::time_point a, BenchClock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

inline double median_of(std::vector<double>& v) {
    if (v.empty()) return 0;
    auto mid = v.begin() + std::ptrdiff_t(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

// Each sample times `subject_reps` calls of the subject and then
// `reference_reps` calls of the reference; the medians are per call, so work
// far shorter than a clock read is timed in batches.
template <typename Subject, typename Reference>
void ratio_loop_batched(benchmark::State& state, int subject_reps, Subject subject, int reference_reps,
                        Reference reference) {
    std::vector<double> subject_times, reference_times;
    subject_times.reserve(1 << 16);
    reference_times.reserve(1 << 16);
    for (auto _ : state) {
        auto t0 = BenchClock::now();
        for (int i = 0; i < subject_reps; ++i) subject();
        auto t1 = BenchClock::now();
        for (int i = 0; i < reference_reps; ++i) reference();
        auto t2 = BenchClock::now();
        subject_times.push_back(seconds_between(t0, t1) / subject_reps);
        reference_times.push_back(seconds_between(t1, t2) / reference_reps);
        state.SetIterationTime(seconds_between(t0, t1));
    }
    double s = median_of(subject_times), r = median_of(reference_times);
    state.counters["ratio"] = r > 0 ? s / r : 0;
    state.counters["subject_ms"] = s * 1e3;
    state.counters["reference_ms"] = r * 1e3;
}

template <typename Subject, typename Reference>
void ratio_loop(benchmark::State& state, Subject subject, Reference reference) {
    ratio_loop_batched(state, 1, subject, 1, reference);
}

}  // namespace q::bench
