// Pictures of a kind the format does not define are refused, and a picture that
// loads, however damaged its stream, never shows what its buffer held before.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "engine/graphics/graphics_state.h"
#include "engine/resources/mcg.h"
#include "engine/graphics/mcg_slot.h"
#include "tools/mcg_encode.h"

namespace q {
namespace {

std::vector<uint8_t> header(uint8_t type, uint16_t fw, uint16_t fh, uint16_t w, uint16_t h) {
    return {'M', 'C', 'G', type, uint8_t(fw >> 8), uint8_t(fw), uint8_t(fh >> 8), uint8_t(fh), 0, 0, 0, 0,
            uint8_t(w >> 8), uint8_t(w), uint8_t(h >> 8), uint8_t(h)};
}

// A slot whose buffer is large and full of one byte, standing for an earlier picture.
void stale(ImageSlot& slot, uint8_t fill) {
    ASSERT_TRUE(slot.buffer.reserve(1 << 21));
    std::memset(slot.buffer.data(), fill, 1 << 21);
    slot.pixels = slot.buffer.pixels();
}

TEST(PictureKinds, UnknownTypesAreRefused) {
    for (int type : {8, 9, 0x7F, 0x80, 0xFF}) {
        std::vector<uint8_t> file = header(uint8_t(type), 4, 4, 4, 4);
        file.resize(file.size() + 64, 0x11);  // as much data as any kind could want
        ImageSlot slot;
        stale(slot, 0xAB);
        slot.shown = true;
        Status loaded = load_mcg_into_slot(file.data(), file.size(), slot, SlotLoad::kPicture);
        ASSERT_FALSE(loaded) << type;
        EXPECT_EQ(loaded.message(), "the picture type is unknown (types 0-7 are defined)");
        EXPECT_FALSE(slot.shown) << type;
        uint8_t plane[16];
        EXPECT_FALSE(load_mask_plane(file.data(), file.size(), plane)) << type;
    }
}

// Every encoding of a small picture, then damaged: cut short, bytes changed,
// noise appended. A load that succeeds gives the same pixels over a buffer of
// 0x00 bytes as over one of 0xFF bytes in every pixel the slot describes (for the
// opaque frame kinds: the colour bytes of the stored rectangle).
TEST(PictureKinds, DamagedStreamsNeverShowTheBuffersEarlierContents) {
    std::vector<uint32_t> px(7 * 5);
    for (size_t i = 0; i < px.size(); ++i) px[i] = 0x80000000u | uint32_t(i * 0x010305u);
    std::vector<std::vector<uint8_t>> files;
    for (int type : {0, 1, 2, 3}) {
        tool::McgEncodeOptions opt;
        opt.type = type;
        opt.frame_width = 9;
        opt.frame_height = 6;
        opt.offset_x = 1;
        opt.offset_y = 1;
        std::vector<uint8_t> bytes;
        auto bytes_made = tool::encode_mcg({7, 5, px.data()}, opt);
        ASSERT_TRUE(bytes_made) << type;
        bytes = std::move(*bytes_made);
        files.push_back(bytes);
    }
    std::vector<uint8_t> plane(kPlaneBytes);
    for (size_t i = 0; i < plane.size(); ++i) plane[i] = uint8_t(i / 640);
    for (int type : {4, 5}) {
        std::vector<uint8_t> bytes;
        auto bytes_made = tool::encode_mcg_plane(plane.data(), type);
        ASSERT_TRUE(bytes_made);
        bytes = std::move(*bytes_made);
        bytes[12] = 0x01, bytes[13] = 0x40, bytes[14] = 0x01, bytes[15] = 0x00;  // 320 x 256 x 4 > 640 x 480
        files.push_back(bytes);
    }
    files.push_back(header(6, 9, 6, 0, 0));
    files.push_back(header(7, 9, 6, 0, 0));

    std::mt19937 rng(16);
    int loaded = 0, refused = 0;
    for (const std::vector<uint8_t>& good : files) {
        for (int variant = 0; variant < 200; ++variant) {
            std::vector<uint8_t> file = good;
            if (variant % 3 == 0) file.resize(kMcgHeaderSize + rng() % (file.size() - kMcgHeaderSize + 1));
            if (variant % 3 == 1 && file.size() > kMcgHeaderSize)
                for (int k = 0; k < 4; ++k) file[kMcgHeaderSize + rng() % (file.size() - kMcgHeaderSize)] = uint8_t(rng());
            if (variant % 3 == 2) for (int k = 0; k < 40; ++k) file.push_back(uint8_t(rng()));
            ImageSlot a, b;
            stale(a, 0x00);
            stale(b, 0xFF);
            const bool la = bool(load_mcg_into_slot(file.data(), file.size(), a, SlotLoad::kPicture));
            const bool lb = bool(load_mcg_into_slot(file.data(), file.size(), b, SlotLoad::kPicture));
            ASSERT_EQ(la, lb);
            if (!la) {
                ++refused;
                EXPECT_FALSE(a.shown);
                continue;
            }
            ++loaded;
            const uint8_t type = file[3];
            const bool opaque_frame = type == kMcgRawPlanes || type == kMcgRunPlanes;
            ASSERT_EQ(a.width, b.width);
            ASSERT_EQ(a.height, b.height);
            for (uint32_t row = 0; row < a.height; ++row)
                for (uint32_t x = 0; x < a.width; ++x) {
                    size_t i = size_t(row) * a.width + x;
                    uint32_t mask = 0xFFFFFFFFu;
                    if (opaque_frame) {
                        bool inside = x >= 1 && x < 8 && row >= 1 && row < 6;
                        if (!inside) continue;  // left as the frame was, by design
                        mask = 0x00FFFFFFu;     // the alpha byte is not part of an opaque picture
                    }
                    ASSERT_EQ(a.pixels[i] & mask, b.pixels[i] & mask)
                        << "type " << int(type) << " variant " << variant << " pixel " << x << "," << row;
                }
        }
    }
    EXPECT_GT(loaded, 100);
    EXPECT_GT(refused, 100);
}

}  // namespace
}  // namespace q
