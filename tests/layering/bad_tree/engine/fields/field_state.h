/*
 * Holds a signed count, which touch can take below zero.
 */
#pragma once

struct FieldState {
    int count = 0;
};
