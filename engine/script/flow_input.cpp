/*
 * Offers an advance input to the message window first; only when that answers Advance::ToScript
 * does the main context get it as a click ending its waits.
 */
#include "engine/script/flow_input.h"

#include "engine/graphics/layer_ops.h"
#include "engine/script/choice.h"
#include "engine/script/waits.h"
#include "engine/text/message_advance.h"
#include "engine/engine.h"
#include "engine/session/play_modes.h"

namespace q {

void main_context_click(Engine& eng) {
    end_click_waits(eng, kMainContext);
    if (skip_running(eng.session)) complete_all_layers(eng.gfx);
}

void advance_or_click(Engine& eng) {
    if (advance_message(eng) == Advance::ToScript) main_context_click(eng);
}

}  // namespace q
