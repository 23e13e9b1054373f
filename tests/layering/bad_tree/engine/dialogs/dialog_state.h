/*
 * Holds a whole settings copy, which cancel assigns back.
 */
#pragma once
#include "engine/resources/user_settings.h"

struct DialogState {
    int open = 0;
    UserSettings snapshot;
};
