/*
 * Connects the graphics loaders to the player and the session: a failed load is logged and shown
 * in a message box. The game thread's wrappers pass each loader's result through
 * report_loader_failure, which also halts the scripts and closes the game, so they need no result
 * of their own.
 */
#include "engine/script/engine_graphics.h"

#include "common/log.h"
#include "common/sjis.h"
#include "engine/engine.h"
#include "engine/graphics/cover.h"
#include "engine/graphics/picture_loaders.h"
#include "engine/graphics/raw_picture.h"
#include "engine/graphics/system_image.h"
#include "engine/session/close_request.h"

namespace q {

bool show_loader_failure(Engine& eng, const LoaderFailure& f) {
    if (!f.failed()) return true;
    log_text(std::string(f.loader) + ": " + f.path + ": " +
             (f.problem.empty() ? std::string("cannot be opened or read") : f.problem));
    std::string text = std::string("ERROR : ") + f.loader + " : " + f.path + "を読み込めません｡";
    // The window title is held in code page 932 and is converted to UTF-8 for the box.
    show_box(eng, cp932_to_utf8(eng.res.config.window_title.data()), text, BoxButtons::Ok);
    return false;
}

bool report_loader_failure(Engine& eng, const LoaderFailure& f) {
    if (show_loader_failure(eng, f)) return true;
    halt_and_close(eng.session, CloseKind::Fatal);
    return false;
}

// Only reports the failure; closing is left to the caller, as switch_disc does with a fatal close
// request.
bool load_engine_system_image(Engine& eng) {
    Status loaded = load_system_image(eng.gfx, eng.res);
    if (loaded) return true;
    log_text(loaded.message());
    // The text's advice is for Windows; the line after it says what is wrong.
    show_box(eng, kSystemImageCaption, std::string(kSystemImageFailureText) + "\n\n" + loaded.message(),
             BoxButtons::Ok);
    return false;
}

void show_cover(Engine& eng, const char* name, int transition) {
    report_loader_failure(eng, load_cover(eng.gfx, eng.res, name, transition));
    report_loader_failure(eng, bring_cover_in(eng.gfx, eng.res, transition, eng.game.tick_time));
}

void cover_gives_way(Engine& eng, const TransitionRecord& t) {
    // The inner call picks the graphics overload by its argument types, so this is not recursion;
    // the same holds for show_raw_picture below.
    report_loader_failure(eng, cover_gives_way(eng.gfx, eng.res.paths, t, eng.game.tick_time));
}

void show_raw_picture(Engine& eng, const RawPicture& p) {
    report_loader_failure(eng, show_raw_picture(eng.gfx, eng.res, p, eng.game.tick_time));
}

}  // namespace q
