/*
 * Builds an animated cursor file in memory from RGBA frames, as nested RIFF chunks. ani_file_bytes
 * turns each frame into a complete cursor image, wraps it in an "icon" chunk of the "fram" list,
 * and puts the "anih" header with counts and rate before that list. Inner parts are built first,
 * because a chunk's size is written ahead of its body. Numbers go out low byte first whatever the
 * machine. Callers must pass frames whose pixel data holds width * height * 4 bytes.
 */
#include "tools/ani_writer.h"

#include <algorithm>

namespace q::tool {
namespace {

void u16(std::vector<uint8_t>& o, uint32_t v) {
    for (int i = 0; i < 2; ++i) o.push_back(uint8_t(v >> (8 * i)));
}
void u32(std::vector<uint8_t>& o, uint32_t v) {
    for (int i = 0; i < 4; ++i) o.push_back(uint8_t(v >> (8 * i)));
}
void tag(std::vector<uint8_t>& o, const char* t) {
    for (int i = 0; i < 4; ++i) o.push_back(uint8_t(t[i]));
}

// The size leaves out the padding byte, which keeps the next chunk at an even offset: a 5-byte
// body takes 4 + 4 + 5 + 1 = 14 bytes.
void chunk(std::vector<uint8_t>& o, const char* id, const std::vector<uint8_t>& body) {
    tag(o, id);
    u32(o, uint32_t(body.size()));
    o.insert(o.end(), body.begin(), body.end());
    if (body.size() & 1) o.push_back(0);
}

}  // namespace

std::vector<uint8_t> cursor_image_bytes(const AniFrameIn& f, int hot_x, int hot_y) {
    const uint32_t w = uint32_t(f.width), h = uint32_t(f.height);
    // One bit per pixel, rows padded to 4 bytes: 32 pixels take 4 bytes, 33 take 8.
    const uint32_t mask_stride = (w + 31) / 32 * 4;
    const uint32_t image_bytes = 40 + w * h * 4 + mask_stride * h;
    std::vector<uint8_t> o;
    u16(o, 0);
    u16(o, 2);  // a cursor
    u16(o, 1);
    o.push_back(uint8_t(w & 0xFF));  // 256 is written as 0
    o.push_back(uint8_t(h & 0xFF));
    o.push_back(0);
    o.push_back(0);
    u16(o, uint32_t(hot_x));
    u16(o, uint32_t(hot_y));
    u32(o, image_bytes);
    // The image data starts right after the 6-byte header and the single 16-byte entry.
    u32(o, 6 + 16);
    u32(o, 40);  // BITMAPINFOHEADER
    u32(o, w);
    // The height is doubled because it counts the colour rows and the mask rows together.
    u32(o, 2 * h);
    u16(o, 1);
    u16(o, 32);
    for (int i = 0; i < 6; ++i) u32(o, 0);
    // The test comes before the decrement, so unsigned y runs from h - 1 down to 0 and the loop
    // ends without using a wrapped value.
    for (uint32_t y = h; y-- > 0;)  // rows bottom-up, BGRA
        for (uint32_t x = 0; x < w; ++x) {
            const uint8_t* p = &f.rgba[(size_t(y) * w + x) * 4];
            for (int c : {2, 1, 0, 3}) o.push_back(p[c]);
        }
    for (uint32_t y = h; y-- > 0;) {
        std::vector<uint8_t> row(mask_stride, 0);
        // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
        for (uint32_t x = 0; x < w; ++x)
            if (f.rgba[(size_t(y) * w + x) * 4 + 3] == 0) row[x / 8] |= uint8_t(0x80 >> (x % 8));
        o.insert(o.end(), row.begin(), row.end());
    }
    return o;
}

std::vector<uint8_t> ani_file_bytes(const std::vector<AniFrameIn>& frames, uint32_t rate_ms, int hot_x, int hot_y) {
    const uint32_t n = uint32_t(frames.size());
    // Rounds to the nearest tick: 100 ms gives 6500 / 1000 = 6, while 5 ms gives 0 and is raised
    // to 1.
    const uint32_t jiffies = std::max<uint32_t>(1, (rate_ms * 60 + 500) / 1000);
    std::vector<uint8_t> anih;
    // The header's own size: nine 32-bit fields, this one included.
    u32(anih, 36);
    u32(anih, n);  // frames
    u32(anih, n);  // steps
    for (int i = 0; i < 4; ++i) u32(anih, 0);
    u32(anih, jiffies);
    u32(anih, 1);  // frames are cursor files
    std::vector<uint8_t> fram;
    tag(fram, "fram");
    for (const AniFrameIn& f : frames) chunk(fram, "icon", cursor_image_bytes(f, hot_x, hot_y));
    std::vector<uint8_t> body;
    tag(body, "ACON");
    chunk(body, "anih", anih);
    chunk(body, "LIST", fram);
    std::vector<uint8_t> file;
    tag(file, "RIFF");
    // Counts from "ACON" on, without the 8 bytes of "RIFF" and the size itself.
    u32(file, uint32_t(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

}  // namespace q::tool
