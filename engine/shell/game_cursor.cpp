/*
 * Reads and decodes the cursor file, records its frame and step counts in ShellState and passes
 * the animation to the window. A failed read or decode is logged and returns before the window is
 * called.
 */
#include "engine/shell/game_cursor.h"

#include <string>
#include <vector>

#include "common/game_path.h"
#include "common/log.h"
#include "engine/engine.h"
#include "engine/resources/ani_cursor.h"

namespace q {

void load_game_cursor(Engine& eng) {
    const char* name = eng.shell.os_flag ? "QUELON32.ANI" : "QUELON08.ANI";
    const std::string path = join_game_path(eng.res.paths.cur, name);
    // Cleared before the read because this also runs after a disc switch: if the new file fails,
    // the counts of the earlier cursor must not remain.
    eng.shell.cursor_frames = 0;
    eng.shell.cursor_steps = 0;
    std::vector<uint8_t> bytes;
    if (Status read = read_game_file(path, bytes); !read) {
        // A game without a cursor of its own is usual; one that cannot be read is not.
        log_line((resolve_existing(path).empty() ? path + ": not found" : read.message()) +
                 "; the system arrow is the cursor");
        return;
    }
    CursorAnimation cursor;
    if (Status read = read_ani_cursor(bytes.data(), bytes.size(), cursor); !read) {
        log_line(path + ": damaged (" + read.message() + "); the system arrow is the cursor");
        return;
    }
    eng.shell.cursor_frames = uint16_t(cursor.frames.size());
    eng.shell.cursor_steps = uint16_t(cursor.steps.size());
    if (eng.plat.window) eng.plat.window->set_cursor_animation(&cursor);
}

}  // namespace q
