// display.conf: any text is read as settings in range or refused naming the
// file, and what is read is written back as text that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/display_prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    q::Result<q::DisplayPrefs> p = q::parse_display_prefs(text, "display.conf");
    if (!p) {
        if (p.message().find("display.conf") == std::string::npos) std::abort();
        return 0;
    }
    q::Result<q::DisplayPrefs> again = q::parse_display_prefs(q::display_prefs_text(*p), "display.conf");
    if (!again || again->scale != p->scale || again->smooth != p->smooth) std::abort();
    return 0;
}
