/*
 * Reads a scenario file into a script context's buffer and, when that fails, lets the player
 * choose between another try and closing the game. A load answers Retry or Done, and
 * load_scenario_until_done repeats it while the answer is Retry. Done also covers giving up, so
 * callers carry on with the old buffer and rely on the halt. Loading changes neither the scenario
 * number nor the position: the number must be set before, and the position is the caller's to set.
 */
#include "engine/script/scenario_loader.h"

#include <cstdio>

#include "common/game_path.h"
#include "common/log.h"
#include "engine/script/read_flags.h"
#include "engine/session/close_request.h"
#include "engine/engine.h"
#include "engine/script/menu_refresh.h"
#include "engine/text/message_switches.h"

namespace q {
namespace {

constexpr const char* kRetryCaption = "QUELON34";

// The player declined to retry: clear the message window, halt and close
// without confirmation. The context keeps its old buffer; the halt keeps it
// from running.
void give_up(Engine& eng) {
    clear_message_state(eng.text.msg);
    halt_and_close(eng.session);
}

LoadResult load_failure(Engine& eng, const std::string& path) {
    // Without anyone to ask a retry could only repeat forever: treat it as No.
    if (!eng.plat.boxes) {
        give_up(eng);
        return LoadResult::Done;
    }
    if (show_box(eng, kRetryCaption, load_failure_text(path), BoxButtons::YesNo) == BoxAnswer::Yes)
        return LoadResult::Retry;
    give_up(eng);
    return LoadResult::Done;
}

// True when the file was read; otherwise `result` says whether to retry.
bool load_context(Engine& eng, int ctx, LoadResult& result) {
    ScriptContext& c = eng.script.contexts[size_t(ctx)];
    std::string path = scenario_path(eng.res.paths, c.scenario);
    // Counted before the read, so failed tries and each retry count too.
    ++eng.script.scenario_loads;
    if (Status read = read_scenario_file(path, c); !read) {
        log_line(read.message());
        result = load_failure(eng, path);
        return false;
    }
    // New bytes are in place, so a context that had stopped may fetch again. After a failed read
    // the mark stays as it was.
    c.stopped = false;
    result = LoadResult::Done;
    return true;
}

}  // namespace

std::string scenario_path(const Paths& paths, uint16_t scenario) {
    // The largest number, 65535, gives "SEEN65535.TXT": 13 characters and the closing zero, which
    // fit in 16.
    char name[16];
    std::snprintf(name, sizeof name, "SEEN%04u.TXT", unsigned(scenario));
    return paths.txt + name;
}

std::string load_failure_text(const std::string& path) {
    return "ERROR : SUB_LoadScr2nd : " + path +
           "を読み込めません｡\n\n読み直しますか？([いいえ]を押すと終了します)";
}

Status read_scenario_file(const std::string& path, ScriptContext& ctx) {
    uint32_t length = 0;
    Q_TRY(read_game_file_grow_only(path, ctx.buffer, length));
    ctx.length = length;
    return {};
}

LoadResult load_main_scenario(Engine& eng) {
    LoadResult r;
    // After a failed read the flags are not touched, so they still belong to the scenario loaded
    // before.
    if (!load_context(eng, kMainContext, r)) return r;
    load_read_flags(eng.script, eng.res, eng.script.contexts[kMainContext].scenario);
    eng.script.flow.read_flags.already_read = false;
    return LoadResult::Done;
}

LoadResult load_secondary_scenario(Engine& eng) {
    LoadResult r;
    // The returned bool can be ignored because r is set on both paths.
    load_context(eng, kSecondaryContext, r);
    return r;
}

void load_scenario_until_done(Engine& eng, int ctx) {
    // There is no limit on tries: the loop ends when a read succeeds or the player declines. Any
    // context number other than kMainContext loads the secondary one.
    while ((ctx == kMainContext ? load_main_scenario(eng) : load_secondary_scenario(eng)) == LoadResult::Retry) {
    }
    if (ctx == kMainContext) refresh_title_item(eng);
}

void start_main_context(Engine& eng) {
    ScriptContext& main = eng.script.contexts[kMainContext];
    main.scenario = eng.options.start_scenario >= 0 ? uint16_t(eng.options.start_scenario) : 0;
    load_scenario_until_done(eng, kMainContext);
    // A negative start_scenario means that no place was asked for: scenario 0 then runs from
    // position 2. Otherwise the position comes from the options together with the number.
    main.position = eng.options.start_scenario >= 0 ? eng.options.start_position : 2;
    main.active = true;
}

}  // namespace q
