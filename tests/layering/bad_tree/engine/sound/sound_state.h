/*
 * Holds four sound channels, with volumes and targets starting at zero.
 */
#pragma once

struct SoundChannel {
    int volume = 0, target = 0;
};

struct SoundState {
    SoundChannel channels[4];
};
