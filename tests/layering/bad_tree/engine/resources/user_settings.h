/*
 * A plain value type: one assignment copies both settings.
 */
#pragma once

struct UserSettings {
    int text_speed = 0, master_volume = 0;
};
