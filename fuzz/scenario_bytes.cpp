// Random bytes as a scenario file: run through the VM in both contexts for a
// bounded number of commands, or through the game thread's tick for a bounded
// number of ticks (the disassembler has a target of its own, scenario_listing).
// One engine serves the whole process: it is reset between runs (the test
// suite checks that a reset engine runs as a fresh one).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/shell/engine_reset.h"
#include "engine/script/game_thread.h"
#include "engine/script/vm.h"

namespace {

constexpr int kCommands = 300;
constexpr int kTicks = 200;

class FuzzClock final : public q::Clock {
public:
    uint32_t now_ms() override { return now += 3; }
    void sleep_ms(uint32_t ms) override { now += ms; }
    uint32_t now = 1000;
};

class FuzzWindow final : public q::Window {
public:
    q::Status open(const q::WindowConfig&) override { return {}; }
    void close() override {}
    void set_title(std::string_view) override {}
    void set_menu(const q::MenuStrip&) override {}
    void present(const uint32_t*, int, int, int, int) override {}
    bool poll_event(q::Event&) override { return false; }
    void wait_event(uint32_t) override {}
    void render() override {}
    void cursor_pos(int32_t& x, int32_t& y) override { x = 320, y = 240; }
    void position(int32_t& x, int32_t& y) override { x = 0, y = 0; }
};

// Every question is answered No: a missing scenario halts instead of retrying.
class FuzzBoxes final : public q::MessageBoxes {
public:
    q::BoxAnswer show(std::string_view, std::string_view, q::BoxButtons b) override {
        return b == q::BoxButtons::Ok ? q::BoxAnswer::Ok : q::BoxAnswer::No;
    }
};

void load(q::ScriptContext& c, const uint8_t* data, size_t size) {
    c.buffer.assign(data, data + size);
    c.length = uint32_t(size);
    c.position = 2;
    c.active = true;
}

// No file of the machine is read or written: every folder lies under a device
// that is not a folder, where a look-up fails at once (without listing a
// folder) and no folder can be made, not even by root.
void set_paths(q::Paths& p) {
    const std::string none = "/dev/null/quelon-fuzz/";
    for (std::string* s : {&p.install_root, &p.base, &p.cur, &p.txt, &p.mcg, &p.msk, &p.mse, &p.sav, &p.movie,
                           &p.cd, &p.bgm, &p.voice, &p.save_root})
        *s = none;
    p.game_data_file = none + "QUELON34.DAT";
    p.registry_file = none + "quelon.reg";
}

// A buffer of n elements, zeroed when it is made. The pixel buffers are not
// cleared again between runs: their contents never decide what the engine does,
// and clearing 3 MiB would cost more than most runs.
template <typename T>
void sized(std::vector<T>& v, size_t n) {
    if (v.size() != n) v.assign(n, T{});
}

struct FuzzEngine {
    FuzzClock clock;
    FuzzWindow window;
    FuzzBoxes boxes;
    std::unique_ptr<q::Engine> eng = std::make_unique<q::Engine>();

    FuzzEngine() {
        eng->plat.clock = &clock;
        eng->plat.main_clock = &clock;
        eng->plat.window = &window;
        eng->plat.boxes = &boxes;
        q::fill_opcode_table(eng->opcodes);
    }
    // A fresh run of `data`: the engine as new, the frame buffers allocated.
    q::Engine& start(const uint8_t* data, size_t size) {
        // The frame buffers keep their memory from run to run.
        std::vector<uint32_t> frame = std::move(eng->gfx.frame), snapshot = std::move(eng->gfx.snapshot);
        std::vector<uint8_t> coverage = std::move(eng->gfx.coverage), coverage_rows = std::move(eng->gfx.coverage_rows);
        q::reset_engine_state(*eng);
        clock.now = 1000;
        set_paths(eng->res.paths);
        sized(frame, size_t(q::kScreenPixels));
        sized(snapshot, size_t(q::kScreenPixels));
        sized(coverage, size_t(q::kScreenPixels));
        coverage_rows.assign(size_t(q::kScreenHeight), 0u);  // the 3D renderer starts each frame from these
        eng->gfx.frame = std::move(frame);
        eng->gfx.snapshot = std::move(snapshot);
        eng->gfx.coverage = std::move(coverage);
        eng->gfx.coverage_rows = std::move(coverage_rows);
        load(eng->script.contexts[q::kMainContext], data, size);
        eng->game.quit = false;
        return *eng;
    }
};

FuzzEngine& engine() {
    static FuzzEngine f;
    return f;
}

void run_vm(const uint8_t* data, size_t size) {
    FuzzEngine& f = engine();
    q::Engine& eng = f.start(data, size);
    load(eng.script.contexts[q::kSecondaryContext], data, size);
    eng.script.contexts[q::kSecondaryContext].active = true;
    for (int i = 0; i < kCommands; ++i) {
        eng.game.previous_tick_time = eng.game.tick_time;
        eng.game.tick_time = f.clock.now_ms();
        q::fetch_and_dispatch(eng, q::kMainContext);
        // As the tick does: the secondary context runs while it is active.
        if (secondary_running(eng.script)) q::fetch_and_dispatch(eng, q::kSecondaryContext);
        if (eng.session.halt) break;  // as the game thread, which runs no further command
        if (eng.script.contexts[0].stopped && (eng.script.contexts[1].stopped || !secondary_running(eng.script)))
            break;
    }
}

void run_ticks(const uint8_t* data, size_t size) {
    FuzzEngine& f = engine();
    q::Engine& eng = f.start(data, size);
    q::game_thread_begin(eng);
    for (int i = 0; i < kTicks && q::game_tick(eng); ++i) {
        if (eng.script.contexts[0].stopped || eng.session.halt) break;
    }
}

}  // namespace

// The lowest bit of the first header byte, which the engine skips, chooses the
// run: commands dispatched directly or whole ticks. Each input then costs one
// engine reset, and a mutation of that byte carries an input to the other run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size && (data[0] & 1)) run_vm(data, size);
    else run_ticks(data, size);
    return 0;
}
