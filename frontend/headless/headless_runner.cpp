#include "frontend/headless/headless_runner.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "common/log.h"
#include "engine/shell/reading_menu.h"
#include "engine/engine.h"
#include "engine/movie/movie_service.h"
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
#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_mixer.h"
#include "platform/headless/headless_boxes.h"
#include "platform/headless/headless_movie_player.h"
#include "platform/headless/headless_probe.h"
#include "platform/headless/headless_window.h"
#include "platform/headless/virtual_clock.h"
#include "platform/reading/reading_hub.h"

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
    HeadlessMoviePlayer movies{time, window};
    AnswerQueue answers;
    HeadlessBoxes boxes{answers};
    HeadlessProbe probe;
    HeadlessAudio audio;  // the mixer on virtual time, optionally captured
    HeadlessMixer system_mixer;  // two stereo volume controls, simulated
    DeterministicGameThread thread;
    std::unique_ptr<FontService> fonts = make_freetype_font_service();  // the message font's glyphs
    std::unique_ptr<Engine> eng = std::make_unique<Engine>();

    explicit HeadlessRig(const EngineOptions& options) {
        eng->plat.clock = &game_clock;
        eng->plat.main_clock = &main_clock;
        eng->plat.window = &window;
        eng->plat.boxes = &boxes;
        eng->plat.probe = &probe;
        eng->plat.fonts = fonts.get();
        eng->plat.movies = &movies;
        eng->plat.audio = &audio;
        eng->plat.mixer = &system_mixer;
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
    kStatusRunaway = 6,        // a script ran --max-ticks ticks in a row without waiting
    kStatusFatalBox = 7,       // the game closed after a box telling of a fatal error
};

struct RunEnd {
    std::string reason;
    std::string error;  // non-empty: the run failed
    int status = kStatusRunError;
};

// Where a runaway script was looping: its scenario file and position, for each
// context that runs.
std::string runaway_text(const Engine& eng) {
    const GameThreadState& g = eng.game;
    std::string text = "a script ran " + std::to_string(g.unwaited_commands) + " commands and " +
                       std::to_string(g.unwaited_loads) + " scenario loads without waiting (a runaway loop):";
    const char* names[] = {"main", "secondary"};
    for (int ctx = 0; ctx < 2; ++ctx) {
        const ScriptContext& c = eng.script.contexts[size_t(ctx)];
        if (!c.active || (ctx == kSecondaryContext && !secondary_running(eng.script))) continue;
        char where[96];
        std::snprintf(where, sizeof where, " %s context in SEEN%04u.TXT at 0x%X;", names[ctx], unsigned(c.scenario),
                      unsigned(c.position));
        text += where;
    }
    text.pop_back();
    return text + " (--max-ticks sets the limit)";
}

// The last box of the run, quoted for the closing line.
std::string last_box_text(const std::vector<BoxRecord>& boxes) {
    if (boxes.empty()) return "";
    const BoxRecord& b = boxes.back();
    return ": \"" + b.caption + "\": \"" + b.text + "\"";
}

bool a_script_stopped(const Engine& eng) {
    for (const ScriptContext& c : eng.script.contexts)
        if (c.stopped) return true;
    return false;
}

RunEnd run_loop(HeadlessRig& rig, EventSchedule& schedule, Screenshots& shots, uint32_t until, bool until_given,
               uint64_t max_work) {
    DeterministicLoop loop(*rig.eng, rig.time, rig.game_clock, rig.main_clock, rig.thread, &rig.audio);
    for (;;) {
        if (rig.eng->game.unwaited_work >= max_work)
            return {"runaway", runaway_text(*rig.eng), kStatusRunaway};
        deliver_input(rig, schedule);
        uint32_t now = rig.time.now_ms();
        if (Status shot = shots.take_due(now, false, rig.window, &rig.movies); !shot) return {"error", shot.message()};
        if (rig.boxes.failed()) return {"error", rig.boxes.failure()};
        if (rig.eng->shell.ended) return {rig.eng->session.fatal_box ? "fatal box" : "closed", ""};
        // The story stopped on bad data and no input is to come: nothing more can
        // happen, and the run ends as a stopped script rather than at the limit.
        if (!until_given && schedule.done() && rig.eng->script.contexts[kMainContext].stopped)
            return {"script stopped", ""};
        if (now >= until) {
            if (until_given) return {"until", ""};
            return {"limit", "the game did not end within " + std::to_string(until) + " ms (give --until)"};
        }
        loop.turn();
    }
}

// The text stream and self-voicing as the command line asks: files and stdout
// only (a headless run has no clipboard and speaks to its log alone).
std::unique_ptr<ReadingHub> make_reading(const CommandLine& cl, ReadingPrefs& prefs, Status& problem) {
    prefs.outputs = cl.text_out;
    prefs.stream = !cl.text_out.empty();
    prefs.voice = !cl.speech_log.empty();
    prefs.skipped_pages = cl.text_out_skipped;
    if (!prefs.stream && !prefs.voice) return nullptr;
    ReadingSetup setup;
    setup.outputs = cl.text_out;
    setup.speech_log = cl.speech_log;
    std::vector<std::string> problems;
    auto hub = std::make_unique<ReadingHub>(std::move(setup), problems);
    if (!problems.empty()) problem = Error{problems.front()};
    return hub;
}

}  // namespace

int run_headless(const CommandLine& cl, const EngineOptions& options) {
    std::vector<TimedEntry> entries;
    if (!cl.events_file.empty()) {
        if (Status loaded = load_events_file(cl.events_file, standard_event_verbs(), entries); !loaded) {
            log_error(loaded.error());
            return 2;
        }
    }
    SaveFolder saves;
    if (Status prepared = saves.prepare(cl.save_dir); !prepared) {
        log_error(prepared.error());
        return 2;
    }
    EngineOptions run_options = options;
    run_options.save_root = saves.root();
    ReadingPrefs reading_prefs;
    Status reading_problem;
    std::unique_ptr<ReadingHub> reading = make_reading(cl, reading_prefs, reading_problem);
    if (!reading_problem) {
        log_error(reading_problem.error());
        return 2;
    }
    HeadlessRig rig(run_options);
    rig.eng->plat.reading = reading.get();
    start_reading(*rig.eng, reading_prefs);
    rig.audio.capture_to(cl.audio_file);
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
            show_reading_items(*rig.eng);
            end = run_loop(rig, schedule, shots, cl.has_until ? cl.until_ms : kDefaultLimitMs, cl.has_until,
                           cl.max_ticks);
            break;
    }
    if (Status shot; end.error.empty() && !(shot = shots.take_due(0, true, rig.window, nullptr))) end.error = shot.message();

    rig.audio.advance_to(rig.time.now_ms());  // the capture ends where the run ended
    RunSummary run;
    run.time_ms = rig.time.now_ms();
    run.exit_reason = end.reason;
    run.messages = rig.boxes.log();
    if (!cl.dump_file.empty()) {
        note_frame_shown(rig.eng->movie, &rig.movies);  // the frame of the run's last moment, as a screenshot has it
        Status written = write_state_dump(cl.dump_file, dump_state(*rig.eng, run));
        if (!written && end.error.empty()) end.error = written.message();
    }
    bool stopped = a_script_stopped(*rig.eng);
    if (!rig.eng->shell.ended) release_all(*rig.eng);
    if (reading) reading->flush();  // every page shown is written before the run ends
    if (Status captured = rig.audio.finish(); !captured && end.error.empty()) end.error = captured.message();
    if (!end.error.empty()) {
        log_line(end.error);
        return end.status;
    }
    if (!started) {
        log_line("the game did not start (the dump's messages say why)");
        return kStatusNotStarted;
    }
    if (end.reason == "fatal box") {
        log_line("the game closed after an error box" + last_box_text(run.messages));
        return kStatusFatalBox;
    }
    return stopped ? kStatusScriptStopped : kStatusOk;
}

}  // namespace q
