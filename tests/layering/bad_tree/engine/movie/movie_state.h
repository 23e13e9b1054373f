/*
 * Holds a movie frame counter that starts at zero.
 */
#pragma once

struct MovieState {
    int frames = 0;
};
