/*
 * Shows a message box, or answers Ok or Yes at once without a box service.
 */
#include "engine/engine.h"

namespace q {

BoxAnswer show_box(Engine& eng, std::string_view caption, std::string_view text, BoxButtons buttons) {
    if (!eng.plat.boxes) return buttons == BoxButtons::Ok ? BoxAnswer::Ok : BoxAnswer::Yes;
    return eng.plat.boxes->show(caption, text, buttons);
}

}  // namespace q
