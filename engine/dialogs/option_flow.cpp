#include "engine/dialogs/option_flow.h"

#include "engine/engine.h"

namespace q {

void open_option_dialog(Engine&) {}
void option_press(Engine&, int) {}
void option_set(Engine&, int, int32_t, const std::string&, bool) {}
void option_enter(Engine&) {}
void option_cancel(Engine&) {}
void option_timer(Engine&) {}

}  // namespace q
