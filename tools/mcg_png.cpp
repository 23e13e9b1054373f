/*
 * Converts pictures between PNG's top-down RGBA bytes and bottom-up pixel words, and decodes MCG
 * files into the latter. decode_mcg_file first checks the header, because the buffer sizes come
 * from it, then decodes into a byte buffer. What becomes of that buffer depends on the destination
 * of the type: a plane turns grey, a frame is taken whole, and a stored rectangle is returned as
 * it is or placed in its frame.
 */
#include "tools/mcg_png.h"

#include <algorithm>

#include "common/png_io.h"

namespace q::tool {

// rgba must hold width * height * 4 bytes. The bytes 11 22 33 44 (hex, in the order R, G, B, A)
// become the word 0x44112233.
BottomUpImage from_rgba(int width, int height, const std::vector<uint8_t>& rgba) {
    BottomUpImage img;
    img.width = width;
    img.height = height;
    img.pixels.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        // Turns the rows over: in a picture 3 rows high, output row 0 comes from source row 2.
        const uint8_t* row = rgba.data() + size_t(height - 1 - y) * size_t(width) * 4;
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = row + size_t(x) * 4;
            img.pixels[size_t(y) * size_t(width) + size_t(x)] =
                uint32_t(p[2]) | (uint32_t(p[1]) << 8) | (uint32_t(p[0]) << 16) | (uint32_t(p[3]) << 24);
        }
    }
    return img;
}

// The exact inverse of from_rgba: the same row flip, with the channels put back in byte order.
std::vector<uint8_t> to_rgba(const BottomUpImage& img) {
    std::vector<uint8_t> rgba(size_t(img.width) * size_t(img.height) * 4);
    for (int y = 0; y < img.height; ++y) {
        uint8_t* row = rgba.data() + size_t(img.height - 1 - y) * size_t(img.width) * 4;
        for (int x = 0; x < img.width; ++x) {
            uint32_t p = img.pixels[size_t(y) * size_t(img.width) + size_t(x)];
            uint8_t* o = row + size_t(x) * 4;
            o[0] = uint8_t(p >> 16);
            o[1] = uint8_t(p >> 8);
            o[2] = uint8_t(p);
            o[3] = uint8_t(p >> 24);
        }
    }
    return rgba;
}

Result<BottomUpImage> read_png_picture(const std::string& path) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (Status read = read_png_rgba(path, w, h, rgba); !read) return read.error();
    return from_rgba(w, h, rgba);
}

Status write_png_picture(const std::string& path, const BottomUpImage& img) {
    std::vector<uint8_t> rgba = to_rgba(img);
    return write_png_rgba(path, img.width, img.height, rgba.data());
}

namespace {

// The header and the sizes it gives: null when the file can be decoded.
Status check_header(const std::vector<uint8_t>& file, McgHeader& h) {
    if (!parse_mcg_header(file.data(), file.size(), h)) return Error{"shorter than the 16-byte header"};
    if (Status header = mcg_header_problem(h, file.size() - kMcgHeaderSize); !header) return header;
    // The products are taken in 64 bits, as two 16-bit sides times 4 can pass 32 bits. Both sizes
    // are limited here, before decode_into allocates anything from them.
    if (uint64_t(h.frame_width) * h.frame_height * 4 > kMaxPictureBytes ||
        uint64_t(h.width) * h.height * 4 > kMaxPictureBytes)
        return Error{"the picture is larger than 8192 x 8192 pixels"};
    return {};
}

// Decodes into `buf`: a byte plane as its 640x480 bytes, any other type as a
// picture slot holds it.
Status decode_into(const std::vector<uint8_t>& file, const McgHeader& h, std::vector<uint8_t>& buf) {
    const bool plane = mcg_destination(h.type) == McgDestination::kPlane;
    // A plane has a fixed size, whatever the header says; the other types get the size
    // mcg_pixel_bytes works out.
    buf.assign(plane ? kPlaneBytes : size_t(mcg_pixel_bytes(h)), 0);
    McgDecodeContext c = mcg_decode_context(h, file.data(), file.size(), buf.data(), buf.size());
    // check_header has limited width * height * 4, so neither this product nor pixels * 4 below
    // overflows.
    const uint32_t pixels = uint32_t(h.width) * h.height;
    std::vector<uint8_t> scratch(mcg_scratch_bytes(h.type, pixels));
    // The context only points at the scratch space, the file and the buffer, so all three must
    // live until decode_mcg returns.
    c.scratch = scratch.data();
    c.scratch_size = scratch.size();
    McgDecodeStatus st = decode_mcg(c, pixels, pixels * 4, uint32_t(buf.size()));
    // One call has to finish the picture; any status but kComplete becomes an error with the
    // decoder's text for it.
    if (st != McgDecodeStatus::kComplete) return Error{mcg_status_text(st)};
    return {};
}

void plane_as_grey(const std::vector<uint8_t>& buf, BottomUpImage& out) {
    out.width = int(kPlaneWidth);
    out.height = int(kPlaneHeight);
    out.pixels.resize(kPlaneBytes);
    // The multiplication copies the byte into all three colours: 0x80 gives 0x808080, and with
    // full alpha 0xFF808080.
    for (size_t i = 0; i < kPlaneBytes; ++i) out.pixels[i] = 0xFF000000u | (uint32_t(buf[i]) * 0x010101u);
}

void set_pixels(BottomUpImage& out, int width, int height, const uint32_t* px) {
    out.width = width;
    out.height = height;
    out.pixels.assign(px, px + size_t(width) * size_t(height));
}

// The stored rectangle placed in its frame, transparent around it.
Status place_in_frame(const McgHeader& h, const uint32_t* px, BottomUpImage& out) {
    // Must come before the copy, which checks nothing: a rectangle too wide would run into the
    // next row, one too high past the end of the pixels.
    if (uint32_t(h.offset_x) + h.width > h.frame_width || uint32_t(h.offset_y) + h.height > h.frame_height)
        return Error{"the stored rectangle does not fit inside its frame"};
    out.width = h.frame_width;
    out.height = h.frame_height;
    out.pixels.assign(size_t(h.frame_width) * h.frame_height, 0);
    // Each stored row goes to (offset_y + y) * frame_width + offset_x. In a frame 10 wide with
    // offset 2, 3, row 1 starts at 4 * 10 + 2 = 42.
    for (uint32_t y = 0; y < h.height; ++y)
        std::copy(px + size_t(y) * h.width, px + size_t(y + 1) * h.width,
                  out.pixels.begin() + ptrdiff_t((h.offset_y + y) * h.frame_width + h.offset_x));
    return {};
}

}  // namespace

Result<DecodedMcg> decode_mcg_file(const std::vector<uint8_t>& file, DecodeLayout layout) {
    DecodedMcg d;
    McgHeader& h = d.header;
    BottomUpImage& out = d.image;
    if (Status header = check_header(file, h); !header) return header.error();
    std::vector<uint8_t> buf;
    if (Status decoded = decode_into(file, h, buf); !decoded) return decoded.error();
    const McgDestination dest = mcg_destination(h.type);
    if (dest == McgDestination::kPlane) {
        plane_as_grey(buf, out);
        return d;
    }
    const uint32_t* px = reinterpret_cast<const uint32_t*>(buf.data());
    // A type that decodes to a frame already has its full size, so layout makes no difference to
    // it.
    if (dest == McgDestination::kFrame) {
        set_pixels(out, h.frame_width, h.frame_height, px);
        // Opaque types carry no alpha of their own, so it is set to 255 here; otherwise the PNG
        // could come out transparent.
        if (!mcg_has_alpha(h.type))
            for (uint32_t& p : out.pixels) p |= 0xFF000000u;
        return d;
    }
    if (layout == DecodeLayout::kFrame) {
        if (Status placed = place_in_frame(h, px, out); !placed) return placed.error();
        return d;
    }
    set_pixels(out, h.width, h.height, px);
    return d;
}

}  // namespace q::tool
