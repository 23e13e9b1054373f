// Steady play allocates nothing: the whole engine on the headless window and
// the deterministic driver, with every malloc, calloc, realloc and operator new
// of the process counted, runs 10 virtual seconds at a still page and reveals a
// page character by character; after the first second nothing may be allocated
// (the reveal is counted until the page is full, over 6 seconds: the page's end
// writes its read mark to the system save, a file write, not a frame).
// The cases run again with the text stream (a JSON-lines file) and
// self-voicing (its log) on: the page goes out before counting starts, and
// neither adds anything to a frame.
// The counting replacements live in this test program only.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>

#include "engine/shell/reading_menu.h"
#include "engine/shell/shutdown.h"
#include "engine/shell/startup.h"
#include "platform/reading/reading_hub.h"
#include "support/headless_rig.h"

namespace {

// Counting stays off until a test arms it; the count covers every thread.
std::atomic<bool> g_armed{false};
std::atomic<uint64_t> g_allocations{0};
std::atomic<size_t> g_first_size{0};

// Each counted allocation passes here: `break counted_allocation` in gdb shows
// who asked.
[[gnu::noinline]] void counted_allocation(size_t size) {
    if (g_allocations.fetch_add(1, std::memory_order_relaxed) == 0) g_first_size.store(size);
    asm volatile("");
}

void count_one(size_t size) {
    if (g_armed.load(std::memory_order_relaxed)) counted_allocation(size);
}

}  // namespace

// Sanitizer builds own malloc; there only operator new is counted.
// gcc says a sanitizer is on with __SANITIZE_*__, clang with __has_feature.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QUELON_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define QUELON_SANITIZED 1
#endif
#endif
#if !defined(QUELON_SANITIZED)
#define QUELON_COUNT_MALLOC 1
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* malloc(size_t size) {
    count_one(size);
    return __libc_malloc(size);
}
void* calloc(size_t n, size_t size) {
    count_one(n * size);
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t size) {
    count_one(size);
    return __libc_realloc(p, size);
}
}
#endif

void* operator new(size_t size) {
    count_one(size);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    count_one(size);
    return std::malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(size_t size, std::align_val_t align) {
    count_one(size);
    size_t a = size_t(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size, std::align_val_t align) { return operator new(size, align); }
// The replacements above take their memory from malloc, so free is the match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { std::free(p); }

namespace q {
namespace {

namespace fs = std::filesystem;
using Rig = test::HeadlessRig;

struct SteadyCase {
    const char* name;
    const char* scenario;
    uint8_t text_speed;
    // The page is being revealed: counting stops when it is fully shown, which
    // must not happen before `reveal_lasts_ms`.
    bool revealing;
    uint32_t reveal_lasts_ms;
    bool reading = false;  // the text stream and self-voicing on
};

const SteadyCase kCases[] = {
    {"StillPageWithWaitingCursor",
     "    text \"静かなページ。\"\n    page_wait\ndone:\n    wait_noclick 1000000\n    jump done\n", 0, false, 0},
    {"PageBeingRevealed",
     "    text \"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん"
     "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん\"\n"
     "    page_wait\ndone:\n    wait_noclick 1000000\n    jump done\n",
     100, true, 7000},
    {"StillPageWithTheStreamAndVoiceOn",
     "    text \"静かなページ。\"\n    page_wait\ndone:\n    wait_noclick 1000000\n    jump done\n", 0, false, 0, true},
    {"PageBeingRevealedWithTheStreamAndVoiceOn",
     "    text \"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん"
     "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん\"\n"
     "    page_wait\ndone:\n    wait_noclick 1000000\n    jump done\n",
     100, true, 7000, true},
};

class SteadyPlay : public ::testing::TestWithParam<SteadyCase> {};

TEST_P(SteadyPlay, AllocatesNothingAfterTheFirstSecond) {
    const SteadyCase& c = GetParam();
    fs::path root = test::build_headless_game("steady-play", c.scenario, c.text_speed);
    auto rig = std::make_unique<Rig>(root);
    std::unique_ptr<ReadingHub> reading;
    if (c.reading) {
        ReadingSetup setup;
        setup.outputs = {TextTarget{TextTarget::Kind::File, 0, (root / "lines.jsonl").string()}};
        setup.speech_log = (root / "speech.txt").string();
        std::vector<std::string> problems;
        reading = std::make_unique<ReadingHub>(std::move(setup), problems);
        ASSERT_TRUE(problems.empty()) << problems.front();
        rig->eng->plat.reading = reading.get();
        ReadingPrefs prefs;
        prefs.stream = prefs.voice = true;
        start_reading(*rig->eng, prefs);
    }
    ASSERT_EQ(start_engine(*rig->eng, nullptr), StartOutcome::Running);
    DeterministicLoop loop(*rig->eng, rig->time, rig->game_clock, rig->main_clock, rig->thread);
    rig->run_until(loop, 1000);
    const uint64_t presents_before = rig->window.present_count();
    if (reading) reading->flush();  // the shown page's output is written (on the service's thread) before counting

    g_allocations = 0;
    g_armed = true;
    rig->run_until(loop, 10000, c.revealing);
    g_armed = false;
    const uint64_t allocations = g_allocations;

    EXPECT_GE(rig->time.now_ms(), c.revealing ? c.reveal_lasts_ms : 10000u) << "the counted span ended early";
    EXPECT_GT(rig->window.present_count(), presents_before) << "nothing was presented in the counted span";
#ifdef QUELON_COUNT_MALLOC
    EXPECT_EQ(allocations, 0u) << "the first allocation asked for " << g_first_size.load() << " bytes";
#else
    EXPECT_EQ(allocations, 0u) << "operator new: the first asked for " << g_first_size.load() << " bytes";
#endif
    release_all(*rig->eng);
    if (reading) {
        reading->flush();
        // A page goes out when it waits for the player: the revealed one only after its reveal.
        if (!c.revealing) {
            EXPECT_NE(test::read_text(root / "lines.jsonl").find("\"type\":\"page\""), std::string::npos)
                << "the stream was on";
        }
    }
    rig.reset();
    reading.reset();
    fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(Cases, SteadyPlay, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace q
