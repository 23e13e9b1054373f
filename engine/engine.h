// The engine: every subsystem's state in one object, passed by reference.
#pragma once
#include <mutex>

#include "common/report_log.h"
#include "engine/engine_options.h"
#include "engine/dialogs/dialog_state.h"
#include "engine/fields/field_state.h"
#include "engine/graphics/graphics_state.h"
#include "engine/movie/movie_state.h"
#include "engine/resources/resource_state.h"
#include "engine/save/save_state.h"
#include "engine/script/game_thread_state.h"
#include "engine/script/opcode_table.h"
#include "engine/script/script_state.h"
#include "engine/session/session_state.h"
#include "engine/shell/game_thread_control.h"
#include "engine/shell/input_state.h"
#include "engine/shell/shell_state.h"
#include "engine/sound/sound_state.h"
#include "engine/text/glyph_work.h"
#include "engine/text/message_state.h"
#include "engine/textout/textout_state.h"
#include "platform/platform.h"

namespace q {

struct Engine {
    Platform plat;
    GameThreadControl* game_thread = nullptr;
    EngineOptions options;
    std::recursive_mutex engine_lock;
    std::recursive_mutex cursor_lock;
    ShellState shell;
    SessionState session;  // skip and auto modes, menu strip, close request
    GameThreadState game;
    ScriptState script;
    ResourceState res;
    OpcodeTable opcodes;
    GraphicsState gfx;
    GlyphWork glyphs;
    TextState text;    // message window, backlog, choice drawing
    InputState input;  // held keys, pending key action, drag
    SoundState sound;  // channels, requests, ducking, mixer controls
    SaveState save;    // captures, slot loads, the return to the title
    DialogState dialogs;  // the open dialog, its answers and the option dialog
    MovieState movie;
    FieldState fields;    // the text-input fields
    TextOutState reading; // the text stream and self-voicing
    ReportLog reports;    // problems told on stderr that the dump shows too
};

// Shows a modal message box; texts are UTF-8.
BoxAnswer show_box(Engine& eng, std::string_view caption, std::string_view text, BoxButtons buttons);

}  // namespace q
