// The system image QUELON34.MCG: loaded into image slot 0 and cut into the
// pieces of the message window by the layout block of the game data.
#pragma once
#include <cstddef>
#include <cstdint>

namespace q {

struct Engine;
struct GameConfig;
struct ImageSlot;
struct SystemImage;

// Loads "%sQUELON34.MCG" from the base directory and cuts its pieces. On failure
// shows the system image's message box and returns false.
bool load_system_image(Engine& eng);

// Cuts every piece of the layout block out of a loaded system image slot and
// computes the window box. Pixels outside the image are left transparent.
void cut_system_image(const ImageSlot& image, const GameConfig& config, SystemImage& out);

}  // namespace q
