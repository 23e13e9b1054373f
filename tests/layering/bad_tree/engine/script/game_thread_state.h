/*
 * Holds an atomic quit flag, so threads can share it without a lock.
 */
#pragma once
#include <atomic>

struct GameThreadState {
    std::atomic<bool> quit{false};
};
