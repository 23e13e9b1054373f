// Which menu items the game's state allows.
#pragma once

namespace q {

struct Engine;

// Enables the Title item unless a save, secondary-start or title-return request
// is pending, the secondary context runs, the backlog is open, or the current
// scenario is the title scenario or one of the ten no-title scenarios.
void refresh_title_item(Engine& eng);

}  // namespace q
