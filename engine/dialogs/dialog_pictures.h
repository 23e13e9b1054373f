// The version page's two pictures, the engine's own: the build draws them into
// the engine's resources folder (version.png, banner.png) and start-up hands
// them to the window. A missing or unreadable file leaves its named
// placeholder on the page, and stderr names the file.
#pragma once
#include <string>

#include "engine/dialogs/option_state.h"

namespace q {

class Window;

constexpr const char* kVersionPictureName = "BMP_DLGINF";
constexpr const char* kBannerPictureName = "BMP_BUNNER";

// `folder` is the resources folder with its trailing slash; empty (an engine
// without a program, as in tests) loads nothing and says nothing.
void load_dialog_pictures(OptionState& o, const std::string& folder, Window* window);

}  // namespace q
