// A graphics header that reaches up into the text subsystem.
#pragma once
#include "engine/text/glow_text.h"
