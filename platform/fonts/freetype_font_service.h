// The font service on FreeType (rasterising) and fontconfig (finding faces),
// used by both backends.
#pragma once
#include <functional>
#include <memory>
#include <string_view>

#include "platform/font_service.h"

namespace q {

// Receives the service's warnings (one line each, UTF-8, no newline).
using FontWarningSink = std::function<void(std::string_view)>;

// Without a sink, warnings go to standard error. The service must outlive the
// fonts it opens.
std::unique_ptr<FontService> make_freetype_font_service(FontWarningSink warn = {});

}  // namespace q
