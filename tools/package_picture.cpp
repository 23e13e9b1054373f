/*
 * Converts a BMP or PNG picture into the bitmap block that a package stores. load_package_picture
 * picks the decoder, checks the size and hands the pixels to make_picture_block. Between the steps
 * a picture is held as RGBA with four bytes per pixel and the top row first, whatever the order in
 * its file. The finished block is an info header followed by 24-bit rows, without the "BM" file
 * header.
 */
#include "tools/package_picture.h"

#include <cstdlib>

#include "common/bitmap_header.h"
#include "common/byte_reader.h"
#include "common/game_path.h"
#include "common/png_io.h"
#include "updater/package_layout.h"

namespace q::tool {

namespace {

}  // namespace

// `rgba` must hold width * height * 4 bytes; the sides and the length are not checked here.
std::vector<uint8_t> make_picture_block(int width, int height, const std::vector<uint8_t>& rgba) {
    // Rows are padded to a multiple of 4 bytes: a width of 5 takes 15 bytes and gets a stride of
    // 16, while 320 takes 960 and needs no padding.
    const size_t stride = (size_t(width) * 3 + 3) / 4 * 4;
    std::vector<uint8_t> block;
    block.reserve(package::kInfoHeaderSize + stride * size_t(height));
    ByteWriter w(block);
    w.u32le(package::kInfoHeaderSize);
    w.u32le(uint32_t(width));
    w.u32le(uint32_t(height));
    w.u16le(1);   // planes
    w.u16le(24);  // bits per pixel
    w.u32le(0);        // uncompressed
    w.u32le(uint32_t(stride * size_t(height)));
    w.u32le(2835);     // 72 dpi
    w.u32le(2835);
    w.u32le(0);        // colours used
    w.u32le(0);        // important colours
    // The positive height in the header says that the bottom row is stored first, so the rows are
    // written from last to first.
    for (int row = height - 1; row >= 0; --row) {
        const uint8_t* src = rgba.data() + size_t(row) * size_t(width) * 4;
        for (int x = 0; x < width; ++x) {
            // Bitmaps store blue, green, red. The alpha byte is dropped without blending.
            w.u8(src[x * 4 + 2]);
            w.u8(src[x * 4 + 1]);
            w.u8(src[x * 4 + 0]);
        }
        for (size_t pad = size_t(width) * 3; pad < stride; ++pad) w.u8(0);
    }
    return block;
}

Result<RgbaPicture> read_bmp_rgba(const std::string& path) {
    std::vector<uint8_t> file;
    Q_TRY(read_game_file(path, file));
    ByteReader r(file.data(), file.size());
    uint8_t b = 0, m = 0;
    uint32_t file_size = 0, reserved = 0, pixel_offset = 0;
    BitmapInfoHeader info;
    r.u8(b);
    r.u8(m);
    r.u32le(file_size);
    r.u32le(reserved);
    r.u32le(pixel_offset);
    read_bitmap_info_header(r, info);
    const uint16_t bits = info.bits;
    const uint32_t compression = info.compression;
    // One failed() covers all the reads above. Longer info headers are accepted, since the rows
    // are found through pixel_offset and not by counting from the header.
    if (r.failed() || b != 'B' || m != 'M' || info.header_size < package::kInfoHeaderSize)
        return Error{path + ": not a BMP file with a bitmap info header"};
    if ((bits != 24 && bits != 32) || compression != 0)
        return Error{path + ": a " + std::to_string(bits) + "-bit" + (compression ? " compressed" : "") +
                     " bitmap; only uncompressed 24- and 32-bit BMP files are read"};
    int32_t sw = info.width, sh = info.height;
    // Judged before the arithmetic below: std::abs has no valid result for -2147483648, and height
    // - 1 needs at least one row.
    if (!bitmap_sides_usable(info))
        return Error{path + ": the size " + std::to_string(sw) + " x " + std::to_string(sh) + " is not usable"};
    RgbaPicture pic;
    const int width = pic.width = sw;
    const int height = pic.height = std::abs(sh);
    std::vector<uint8_t>& rgba = pic.rgba;
    const bool top_down = sh < 0;
    const size_t bpp = bits / 8;
    const size_t stride = size_t(bitmap_stride(width, bits));
    // The rows must be in the file before a picture of the claimed size is made.
    const uint64_t rows_end = uint64_t(pixel_offset) + uint64_t(stride) * uint64_t(height - 1) + uint64_t(width) * bpp;
    // The last row counts without its padding. With rows at offset 54, a stride of 16 and 5 x 2
    // pixels of 3 bytes, the file needs 54 + 16 + 15 = 85 bytes.
    if (rows_end > file.size())
        return Error{path + ": the pixel rows run past the end of the file (" + std::to_string(sw) + " x " +
                     std::to_string(sh) + " claimed in " + std::to_string(file.size()) + " bytes)"};
    rgba.assign(size_t(width) * size_t(height) * 4, 0);
    for (int y = 0; y < height; ++y) {
        // For a bottom-up file of 240 rows, the top row (y = 0) is stored row 239.
        size_t stored = top_down ? size_t(y) : size_t(height - 1 - y);
        ByteReader row(file.data(), file.size());
        if (!row.skip(pixel_offset) || !row.skip(stored * stride) || row.remaining() < size_t(width) * bpp)
            return Error{path + ": the pixel rows run past the end of the file"};
        uint8_t* dst = rgba.data() + size_t(y) * size_t(width) * 4;
        for (int x = 0; x < width; ++x) {
            uint8_t px[4] = {0, 0, 0, 255};
            // Reads 3 or 4 bytes. The fourth byte of a 32-bit pixel is read only to step over it;
            // the picture is made opaque either way.
            row.bytes(px, bpp);
            dst[x * 4 + 0] = px[2];
            dst[x * 4 + 1] = px[1];
            dst[x * 4 + 2] = px[0];
            dst[x * 4 + 3] = 255;
        }
    }
    return pic;
}

Result<std::vector<uint8_t>> load_package_picture(const std::string& path) {
    std::vector<uint8_t> head;
    Q_TRY(read_game_file(path, head));
    RgbaPicture pic;
    // The first two bytes decide, not the file's extension. Anything that does not start with "BM"
    // goes to the PNG reader, whose error is then the one reported.
    bool is_bmp = head.size() >= 2 && head[0] == 'B' && head[1] == 'M';
    if (is_bmp) {
        Result<RgbaPicture> bmp = read_bmp_rgba(path);
        if (!bmp) return bmp.error();
        pic = std::move(*bmp);
    } else if (Status read = read_png_rgba(path, pic.width, pic.height, pic.rgba); !read) {
        return read.error();
    }
    const int width = pic.width, height = pic.height;
    // The picture is never scaled, so both sides must match. A top-down BMP passes as well,
    // because read_bmp_rgba returns its height as positive.
    if (width != package::kPictureWidth || height != package::kPictureHeight)
        return Error{path + ": the picture is " + std::to_string(width) + " x " + std::to_string(height) +
                     "; the updater shows 320 x 240"};
    return make_picture_block(width, height, pic.rgba);
}

}  // namespace q::tool
