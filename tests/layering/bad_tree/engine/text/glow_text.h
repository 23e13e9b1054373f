/*
 * Forward-declares Engine so that glow_text needs no engine header here.
 */
#pragma once
struct Engine;
void glow_text(Engine& eng);
