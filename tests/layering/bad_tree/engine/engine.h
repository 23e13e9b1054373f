// The root of a small tree: one record per subsystem.
#pragma once
#include "engine/dialogs/dialog_state.h"
#include "engine/fields/field_state.h"
#include "engine/graphics/graphics_state.h"
#include "engine/movie/movie_state.h"
#include "engine/resources/resource_state.h"
#include "engine/save/save_state.h"
#include "engine/script/game_thread_state.h"
#include "engine/sound/sound_state.h"

// Owns each subsystem's record by value, so they are created and destroyed together. The atomic in
// GameThreadState makes an Engine impossible to copy, so functions take it by reference.
struct Engine {
    GraphicsState gfx;
    SoundState sound;
    ResourceState res;
    GameThreadState game;
    SaveState save;
    DialogState dialogs;
    MovieState movie;
    FieldState fields;
};
