#include "frontend/headless/headless_runner.h"

#include <cstdio>
#include <memory>

#include "common/instance_lock.h"
#include "engine/engine.h"
#include "engine/shell/command_line.h"
#include "engine/shell/shutdown.h"
#include "engine/shell/startup.h"
#include "engine/shell/window_events.h"
#include "frontend/headless/deterministic_driver.h"
#include "frontend/headless/event_schedule.h"
#include "frontend/headless/save_folder.h"
#include "frontend/headless/screenshots.h"
#include "frontend/headless/state_dump.h"
#include "platform/fonts/freetype_font_service.h"
#include "platform/headless/headless_boxes.h"
#include "platform/headless/headless_probe.h"
#include "platform/headless/headless_window.h"
#include "platform/headless/virtual_clock.h"

namespace q {
namespace {

// Without --until a run that does not end by itself stops here, as an error.
constexpr uint32_t kDefaultLimitMs = 10 * 60 * 1000;

// The headless platform and the engine on it.
struct HeadlessRig {
    VirtualTime time;
    VirtualGameClock game_clock{time};
    VirtualMainClock main_clock{time};
    HeadlessWindow window{time};
    AnswerQueue answers;
    HeadlessBoxes boxes{answers};
    HeadlessProbe probe;
    DeterministicGameThread thread;
    std::unique_ptr<FontService> fonts = make_freetype_font_service();  // text: glyphs of the message font
    std::unique_ptr<Engine> eng = std::make_unique<Engine>();

    explicit HeadlessRig(const EngineOptions& options) {
        eng->plat.clock = &game_clock;
        eng->plat.main_clock = &main_clock;
        eng->plat.window = &window;
        eng->plat.boxes = &boxes;
        eng->plat.probe = &probe;
        eng->plat.fonts = fonts.get();
        eng->game_thread = &thread;
        eng->options = options;
    }
};

void deliver_input(HeadlessRig& rig, EventSchedule& schedule) {
    schedule.deliver_due(rig.time.now_ms(), rig.window, rig.answers);
    Event ev;
    while (rig.window.poll_event(ev)) handle_event(*rig.eng, ev);
}

// The exit statuses of a headless run (also in the usage text).
enum HeadlessStatus : int {
    kStatusOk = 0,
    kStatusRunError = 3,       // the run itself failed: an unanswered box, no end, a file not written
    kStatusNotStarted = 4,     // start-up failed: the game never ran
    kStatusScriptStopped = 5,  // a script context stopped on bad data
};

struct RunEnd {
    std::string reason;
    std::string error;  // non-empty: the run failed
};

bool a_script_stopped(const Engine& eng) {
    for (const ScriptContext& c : eng.script.contexts)
        if (c.stopped) return true;
    return false;
}

RunEnd run_loop(HeadlessRig& rig, EventSchedule& schedule, Screenshots& shots, uint32_t until, bool until_given) {
    DeterministicLoop loop(*rig.eng, rig.time, rig.thread);
    for (;;) {
        deliver_input(rig, schedule);
        uint32_t now = rig.time.now_ms();
        std::string error;
        if (!shots.take_due(now, false, rig.window, error)) return {"error", error};
        if (rig.boxes.failed()) return {"error", rig.boxes.failure()};
        if (rig.eng->shell.ended) return {"closed", ""};
        if (now >= until) {
            if (until_given) return {"until", ""};
            return {"limit", "the game did not end within " + std::to_string(until) + " ms (give --until)"};
        }
        loop.turn();
    }
}

}  // namespace

int run_headless(const CommandLine& cl, const EngineOptions& options) {
    std::vector<TimedEntry> entries;
    std::string error;
    if (!cl.events_file.empty() && !load_events_file(cl.events_file, standard_event_verbs(), entries, &error)) {
        std::fprintf(stderr, "quelon34: %s\n", error.c_str());
        return 2;
    }
    if (!cl.audio_file.empty())
        std::fprintf(stderr, "quelon34: --audio: this build has no sound output yet; %s is not written\n",
                     cl.audio_file.c_str());
    SaveFolder saves;
    if (!saves.prepare(cl.save_dir, error)) {
        std::fprintf(stderr, "quelon34: %s\n", error.c_str());
        return 2;
    }
    EngineOptions run_options = options;
    run_options.save_root = saves.root();
    HeadlessRig rig(run_options);
    EventSchedule schedule(std::move(entries));
    Screenshots shots(cl.screenshots);

    schedule.deliver_due(0, rig.window, rig.answers);  // answers for start-up's boxes
    RunEnd end;
    bool started = false;
    // Headless runs never touch the game's own saves: they take no lock.
    switch (start_engine(*rig.eng, nullptr)) {
        case StartOutcome::AlreadyRunning: return 1;
        case StartOutcome::Failed:
        case StartOutcome::NoDevices: end = {"start-up failed", ""}; break;
        case StartOutcome::Running:
            started = true;
            end = run_loop(rig, schedule, shots, cl.has_until ? cl.until_ms : kDefaultLimitMs, cl.has_until);
            break;
    }
    if (end.error.empty() && !shots.take_due(0, true, rig.window, error)) end.error = error;

    RunSummary run;
    run.time_ms = rig.time.now_ms();
    run.exit_reason = end.reason;
    run.messages = rig.boxes.log();
    if (!cl.dump_file.empty() && !write_state_dump(cl.dump_file, dump_state(*rig.eng, run), error) && end.error.empty())
        end.error = error;
    bool stopped = a_script_stopped(*rig.eng);
    if (!rig.eng->shell.ended) release_all(*rig.eng);
    if (!end.error.empty()) {
        std::fprintf(stderr, "quelon34: %s\n", end.error.c_str());
        return kStatusRunError;
    }
    if (!started) {
        std::fprintf(stderr, "quelon34: the game did not start (the dump's messages say why)\n");
        return kStatusNotStarted;
    }
    return stopped ? kStatusScriptStopped : kStatusOk;
}

}  // namespace q
