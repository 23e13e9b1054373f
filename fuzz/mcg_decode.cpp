// Fuzz target: an MCG file of any bytes loaded into an image slot as a picture
// and as the system image (then cut by a fixed window layout), with and without
// the decoder's work space. Every read and write must stay in bounds.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/graphics/graphics_state.h"
#include "engine/resources/game_config.h"
#include "engine/resources/mcg.h"
#include "engine/graphics/mcg_slot.h"
#include "engine/graphics/system_image.h"

namespace {

// Keeps each run fast: pictures beyond 4 Mi pixels are refused before decoding
// (the loaders' own limit is tested by the unit tests).
bool small_enough(const uint8_t* data, size_t size) {
    q::McgHeader h;
    if (!q::parse_mcg_header(data, size, h)) return true;
    return uint64_t(h.frame_width) * h.frame_height <= (1u << 22) && uint64_t(h.width) * h.height <= (1u << 22);
}

const q::GameConfig& layout() {
    static const std::unique_ptr<q::GameConfig> c = [] {
        auto cfg = std::make_unique<q::GameConfig>();
        for (size_t i = 0; i < cfg->layout.size(); ++i) cfg->layout[i] = uint16_t((i * 37) % 700);
        cfg->text.glyph_size = 20;
        return cfg;
    }();
    return *c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!small_enough(data, size)) return 0;
    q::ImageSlot slot;
    std::vector<uint8_t> scratch;
    (void)q::load_mcg_into_slot(data, size, slot, q::SlotLoad::kPicture);  // only the bounds matter here
    (void)q::load_mcg_into_slot(data, size, slot, q::SlotLoad::kPicture, &scratch);
    if (q::load_mcg_into_slot(data, size, slot, q::SlotLoad::kSystemImage, &scratch)) {
        q::SystemImage pieces;
        q::cut_system_image(slot, layout(), pieces);
    }
    return 0;
}
