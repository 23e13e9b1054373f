/*
 * Holds the save's phase as a number starting at zero.
 */
#pragma once

struct SaveState {
    int phase = 0;
};
