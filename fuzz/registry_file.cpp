// Registry file text: whatever the reader accepts, the writer can put down again
// and the reader reads back as the same store.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/registry_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    q::RegistryStore store;
    if (!store.parse(text, "fuzz.reg")) return 0;
    if (!store.check_writable()) std::abort();
    const std::string written = store.to_text();
    q::RegistryStore back;
    if (!back.parse(written, "again.reg")) std::abort();
    if (back.to_text() != written) std::abort();
    return 0;
}
