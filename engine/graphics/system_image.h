// The system image QUELON34.MCG: loaded into image slot 0 and cut into the
// pieces of the message window by the layout block of the game data.
#pragma once
#include <cstddef>
#include <cstdint>

#include "common/result.h"

namespace q {

struct GameConfig;
struct GraphicsState;
struct ResourceState;
struct ImageSlot;
struct SystemImage;

// Loads "%sQUELON34.MCG" from the base directory and cuts its pieces. The error
// names the file and the problem (the engine's side shows it in the system
// image's message box).
Status load_system_image(GraphicsState& g, const ResourceState& res);

// The system image's message box: caption and text (the problem goes on the
// line after the text).
extern const char* const kSystemImageCaption;
extern const char* const kSystemImageFailureText;

// Cuts every piece of the layout block out of a loaded system image slot and
// computes the window box. Pixels outside the image are left transparent.
void cut_system_image(const ImageSlot& image, const GameConfig& config, SystemImage& out);

}  // namespace q
