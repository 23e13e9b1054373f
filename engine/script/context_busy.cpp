#include "engine/script/context_busy.h"

#include "engine/graphics/frame_compose.h"
#include "engine/graphics/picture_loaders.h"
#include "engine/engine.h"
#include "engine/fields/field_requests.h"
#include "engine/sound/sound_requests.h"
#include "engine/save/save_phases.h"
#include "engine/movie/movie_service.h"
#include "engine/text/message_wait.h"

namespace q {

// Each blocking condition is a line of its own; subsystems add theirs here.
bool context_busy(const Engine& eng, int ctx) {
    const ScriptContext& c = eng.script.contexts[size_t(ctx)];
    if (eng.session.halt) return true;
    if (!c.active || c.stopped) return true;
    if (c.waits[0].active || c.waits[1].active) return true;
    if (c.click_wait) return true;
    if (c.click_position_wait) return true;
    if (ctx == kMainContext && eng.script.flow.choice.open) return true;
    if (ctx == kMainContext && message_holds_context(eng.text)) return true;
    if (ctx == kMainContext && sound_holds_script(eng.sound)) return true;  // waiting sounds, voice cuts, retries
    if (ctx == kMainContext && fields_hold_context(eng.fields)) return true;  // a name check until the idle pass
    if (save_holds_context(eng.save, ctx == kMainContext)) return true;
    if (movie_holds_script(eng.movie)) return true;
    // Graphics: running layer effects (scene layers for the main context, overlay
    // layers for the secondary) and picture, mask and commit requests not yet served.
    if (!c.effect_no_wait && (ctx == kMainContext ? layers_busy(eng.gfx, 0, kSceneLayerCount - 1)
                                                  : layers_busy(eng.gfx, kFirstOverlayLayer, kSystemLayer - 1)))
        return true;
    if (loads_pending(eng.gfx, ctx)) return true;
    return false;
}

}  // namespace q
