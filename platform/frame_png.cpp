/*
 * Converts packed colour words to bytes and writes them as a PNG of the fixed screen size.
 */
#include "platform/frame_png.h"

#include "common/png_io.h"
#include "platform/window.h"

namespace q {

void frame_to_opaque_rgba(const std::vector<uint32_t>& words, std::vector<uint8_t>& rgba) {
    rgba.resize(words.size() * 4);
    for (size_t i = 0; i < words.size(); ++i) {
        uint32_t p = words[i];
        // The word's own alpha is dropped: 0x80112233 becomes 11 22 33 FF.
        rgba[i * 4 + 0] = uint8_t(p >> 16);
        rgba[i * 4 + 1] = uint8_t(p >> 8);
        rgba[i * 4 + 2] = uint8_t(p);
        rgba[i * 4 + 3] = 255;
    }
}

Status write_frame_png(const std::string& path, const std::vector<uint32_t>& image) {
    // The writer gets a bare pointer, so the size has to be right before the call.
    if (image.size() != size_t(kScreenWidth) * kScreenHeight)
        return error_at(path, "the picture to save is not 640x480");
    std::vector<uint8_t> rgba;
    frame_to_opaque_rgba(image, rgba);
    return write_png_rgba(path, kScreenWidth, kScreenHeight, rgba.data());
}

}  // namespace q
