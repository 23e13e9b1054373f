/*
 * Holds the settings by value, so cancel can replace them whole.
 */
#pragma once
#include "engine/resources/user_settings.h"

struct ResourceState {
    UserSettings settings;
};
