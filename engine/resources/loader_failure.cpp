/*
 * Reports an unusable file on stderr and in a message box, then halts the engine. The box call
 * comes before the engine lock is taken, so this function does not hold the lock during it.
 */
#include "engine/resources/loader_failure.h"

#include <cstdio>
#include <mutex>

#include "common/sjis.h"
#include "engine/shell/close_request.h"
#include "engine/shell/engine.h"

namespace q {

void loader_failed(Engine& eng, const char* loader, const std::string& path, const char* problem) {
    std::fprintf(stderr, "%s: %s: %s\n", loader, path.c_str(), problem ? problem : "cannot be opened or read");
    std::string text = std::string("ERROR : ") + loader + " : " + path + "を読み込めません｡";
    show_box(eng, cp932_to_utf8(eng.res.config.window_title.data()), text, BoxButtons::Ok);
    std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
    eng.shell.exit_confirmation = 0;
    halt_and_close(eng);
}

}  // namespace q
