// The engine's side of the graphics loaders: a failed load's message box and
// the game's close, and the game thread's loads that may fail.
#pragma once

namespace q {

struct Engine;
struct LoaderFailure;
struct RawPicture;
struct TransitionRecord;

// What a loader does when its file cannot be used: shows "ERROR : <loader> :
// <path>を読み込めません｡" captioned with the window title (the problem, when
// known, is also written to stderr). Nothing when nothing failed; true then.
bool show_loader_failure(Engine& eng, const LoaderFailure& failure);

// The game thread's form (inside its tick's lock): the message, then the
// scripts halt and the main window closes without confirmation.
bool report_loader_failure(Engine& eng, const LoaderFailure& failure);

// The system image of the current base directory. On failure says why on
// stderr, shows the system image's message box and returns false.
bool load_engine_system_image(Engine& eng);

// The cover of a load or of the return to the title, and its going (save_flow).
void show_cover(Engine& eng, const char* name, int transition);
void cover_gives_way(Engine& eng, const TransitionRecord& t);

// A raw picture (a save's thumbnail) shown in its layer's back slot.
void show_raw_picture(Engine& eng, const RawPicture& p);

}  // namespace q
