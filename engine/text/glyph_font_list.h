// The faces the option dialog offers for the message text.
#pragma once
#include <string>
#include <vector>

#include "platform/font_service.h"

namespace q {

// Every Shift-JIS family with outlines and a fixed pitch whose name does not
// begin with "@" (vertical variants) or "$"; Shift-JIS names, sorted, each once.
void option_font_list(FontService& fonts, std::vector<std::string>& out);

}  // namespace q
