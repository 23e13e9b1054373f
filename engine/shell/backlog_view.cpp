/*
 * Runs the text subsystem's backlog steps and refreshes the Title item only when a step changed
 * the open state, so plain page turns cost no refresh.
 */
#include "engine/shell/backlog_view.h"

#include "engine/engine.h"
#include "engine/script/menu_refresh.h"
#include "engine/text/backlog.h"

namespace q {
namespace {

template <typename Step>
void step_and_refresh(Engine& eng, Step step) {
    const uint32_t was_open = eng.text.backlog.open;
    step(eng);
    if (eng.text.backlog.open != was_open) refresh_title_item(eng);
}

}  // namespace

void view_earlier_page(Engine& eng) { step_and_refresh(eng, backlog_step_back); }
void view_later_page(Engine& eng) { step_and_refresh(eng, backlog_step_forward); }
void close_backlog(Engine& eng) { step_and_refresh(eng, leave_backlog); }

}  // namespace q
