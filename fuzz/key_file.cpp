// The text key file: a malformed file names itself and leaves the key alone.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/text/text_key.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    uint8_t key = 0xA5;
    q::Status parsed = q::parse_text_key(text, "QUELON34.KEY", key);
    if (!parsed && (key != 0xA5 || parsed.message().find("QUELON34.KEY") == std::string::npos)) std::abort();
    return 0;
}
