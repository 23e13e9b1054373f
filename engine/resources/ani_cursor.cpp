/*
 * Turns an animated cursor file into decoded frames and timed steps. read_ani_cursor checks the
 * outer RIFF header and walks the chunks, read_chunk collects their contents in Parts, and
 * build_steps combines them once the walk is over, when header, tables and frames can be checked
 * against each other. Frames go through read_icon_image and read_dib and come out as top-down ARGB
 * pixels. The first error ends the parse and travels up as a Status.
 */
#include "engine/resources/ani_cursor.h"

#include <algorithm>
#include <string>

#include "common/byte_reader.h"

namespace q {
namespace {

// The first letter goes into the low byte, to match an id read with u32le: "RIFF" gives
// 0x46464952.
constexpr uint32_t fourcc(const char (&s)[5]) {
    return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 |
           uint32_t(uint8_t(s[3])) << 24;
}

// Bytes outside printable ASCII become '?', so that a damaged id can still be put into an error
// message.
std::string name_of(uint32_t id) {
    std::string s(4, ' ');
    for (int i = 0; i < 4; ++i) {
        const char c = char((id >> (8 * i)) & 0xFF);
        s[size_t(i)] = c >= 0x20 && c < 0x7F ? c : '?';
    }
    return s;
}

// A borrowed view of one chunk's contents, without its 8 header bytes and its padding; it owns
// nothing.
struct Chunk {
    uint32_t id = 0;
    const uint8_t* data = nullptr;
    uint32_t size = 0;
};

// The chunks of one RIFF level, each padded to an even size.
class ChunkWalker {
public:
    ChunkWalker(const uint8_t* data, size_t size) : in_(data, size) {}
    // Fewer than 8 bytes cannot hold an id and a size, so a short tail ends the walk without an
    // error.
    bool done() const { return in_.remaining() < 8; }
    Status next(Chunk& c) {
        in_.u32le(c.id);
        in_.u32le(c.size);
        // The size comes from the file, so it is tested before the data pointer is handed out.
        if (c.size > in_.remaining())
            return Error{"truncated '" + name_of(c.id) + "' chunk: " + std::to_string(c.size) + " bytes, " +
                         std::to_string(in_.remaining()) + " left"};
        c.data = in_.data() + in_.pos();
        in_.skip(c.size);
        // The size does not count the padding: a 5-byte chunk takes 6. The last chunk may lack its
        // pad byte.
        if ((c.size & 1) && in_.remaining() > 0) in_.skip(1);
        return {};
    }

private:
    ByteReader in_;
};

struct AniHeader {
    uint32_t frames = 0, steps = 0, rate = 0, flags = 0;
};

constexpr uint32_t kIconFrames = 1;  // frames are icon or cursor files

Status read_header(const Chunk& c, AniHeader& h) {
    ByteReader r(c.data, c.size);
    uint32_t cb = 0, unused = 0;
    r.u32le(cb);
    r.u32le(h.frames);
    r.u32le(h.steps);
    for (int i = 0; i < 4; ++i) r.u32le(unused);  // width, height, bit count, planes: the frames say
    r.u32le(h.rate);
    r.u32le(h.flags);
    // The nine values above take 36 bytes, so a shorter chunk fails here; extra bytes in a longer
    // one are ignored.
    if (r.failed()) return Error{"the 'anih' header is " + std::to_string(c.size) + " bytes, not 36"};
    if (!(h.flags & kIconFrames)) return Error{"frames without icon headers are not supported"};
    if (h.steps == 0) return Error{"the header names no steps"};
    if (h.steps > uint32_t(ani::kMaxSteps)) return Error{"more than " + std::to_string(ani::kMaxSteps) + " steps"};
    return {};
}

// A "rate" or "seq " chunk: one u32 per step.
Status read_step_values(const Chunk& c, uint32_t steps, std::vector<uint32_t>& out) {
    // read_header has limited steps to 1024, so the product cannot overflow.
    if (c.size != steps * 4)
        return Error{"the '" + name_of(c.id) + "' chunk holds " + std::to_string(c.size / 4) + " steps, the header " +
                     std::to_string(steps)};
    ByteReader r(c.data, c.size);
    out.assign(steps, 0);
    for (uint32_t& v : out) r.u32le(v);
    return {};
}

Status read_frames(const Chunk& list, std::vector<CursorFrame>& frames) {
    // Skips the list's type id. read_chunk calls this only with a size of at least 4, so the
    // subtraction cannot wrap.
    ChunkWalker w(list.data + 4, list.size - 4);
    while (!w.done()) {
        Chunk c;
        if (Status s = w.next(c); !s) return s;
        if (c.id != fourcc("icon")) continue;
        // Frames from several "fram" lists gather in the same vector, so the limit holds for the
        // whole file and is tested before another image is decoded.
        if (frames.size() >= size_t(ani::kMaxFrames))
            return Error{"more than " + std::to_string(ani::kMaxFrames) + " frames"};
        CursorFrame f;
        if (Status s = read_icon_image(c.data, c.size, f); !s)
            return Error{"frame " + std::to_string(frames.size()) + ": " + s.message()};
        frames.push_back(std::move(f));
    }
    return {};
}

struct Parts {
    AniHeader header;
    bool have_header = false;
    std::vector<uint32_t> rates, sequence;
    std::vector<CursorFrame> frames;
};

Status read_chunk(const Chunk& c, Parts& p) {
    if (c.id == fourcc("anih")) {
        p.have_header = true;
        return read_header(c, p.header);
    }
    // The tables are measured against the header's step count, so the header has to come first.
    if ((c.id == fourcc("rate") || c.id == fourcc("seq ")) && !p.have_header)
        return Error{"the '" + name_of(c.id) + "' chunk comes before the 'anih' header"};
    if (c.id == fourcc("rate")) return read_step_values(c, p.header.steps, p.rates);
    if (c.id == fourcc("seq ")) return read_step_values(c, p.header.steps, p.sequence);
    if (c.id == fourcc("LIST") && c.size >= 4) {
        ByteReader r(c.data, c.size);
        uint32_t type = 0;
        r.u32le(type);
        if (type == fourcc("fram")) return read_frames(c, p.frames);
    }
    return {};  // INFO lists and unknown chunks are skipped
}

Status build_steps(const Parts& p, CursorAnimation& out) {
    const uint32_t count = uint32_t(p.frames.size());
    if (count == 0) return Error{"no frames"};
    if (p.header.frames != count)
        return Error{"the header names " + std::to_string(p.header.frames) + " frames, the file holds " +
                     std::to_string(count)};
    // A later 'anih' may have changed the step count after the tables were read.
    for (const auto* table : {&p.rates, &p.sequence})
        if (!table->empty() && table->size() != p.header.steps)
            return Error{"the '" + std::string(table == &p.rates ? "rate" : "seq ") + "' chunk holds " +
                         std::to_string(table->size()) + " steps, the header " + std::to_string(p.header.steps)};
    out.steps.resize(p.header.steps);
    for (uint32_t i = 0; i < p.header.steps; ++i) {
        // Without a "seq " table step i shows frame i, so a header with more steps than frames is
        // refused by the next check.
        const uint32_t frame = p.sequence.empty() ? i : p.sequence[i];
        if (frame >= count)
            return Error{"step " + std::to_string(i) + " names frame " + std::to_string(frame) + " of " +
                         std::to_string(count)};
        const uint32_t jiffies = p.rates.empty() ? p.header.rate : p.rates[i];
        // Widened to 64 bits because a rate may be any 32-bit value. A rate of 3 gives 50 ms; a
        // rate of 0 is raised to 17 ms below, and long ones are cut to a minute.
        const uint64_t ms = uint64_t(jiffies) * 1000 / 60;
        // The narrowing loses nothing: frame is below count, which is at most 256.
        out.steps[i].frame = uint16_t(frame);
        out.steps[i].duration_ms = uint32_t(std::clamp<uint64_t>(ms, ani::kMinStepMs, 60000));
    }
    out.frames = p.frames;
    return {};
}

// --- icon and cursor images ---

struct Dib {
    // `header` is the header's length in bytes and so the palette's offset; `colours` counts
    // palette entries and stays 0 for 24 and 32 bits.
    int width = 0, height = 0, bits = 0;
    uint32_t header = 0, colours = 0;
};

Status read_dib_header(const uint8_t* data, size_t size, Dib& d) {
    ByteReader r(data, size);
    uint32_t compression = 0, image_size = 0, colours_used = 0, skip = 0;
    int32_t w = 0, h = 0;
    uint16_t planes = 0, bits = 0;
    r.u32le(d.header);
    // Width and height are signed in the file, so a negative height, which marks a top-down
    // bitmap, is refused by the size check.
    r.u32le(reinterpret_cast<uint32_t&>(w));
    r.u32le(reinterpret_cast<uint32_t&>(h));
    r.u16le(planes);
    r.u16le(bits);
    r.u32le(compression);
    r.u32le(image_size);
    r.u32le(skip);
    r.u32le(skip);
    r.u32le(colours_used);
    if (r.failed() || d.header < 40 || d.header > size) return Error{"truncated bitmap header"};
    if (compression != 0) return Error{"compressed bitmaps are not supported"};
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return Error{std::to_string(bits) + "-bit images are not supported"};
    // The height counts the colour rows and the mask rows.
    if (w <= 0 || h <= 0 || w > ani::kMaxSide || h / 2 > ani::kMaxSide || h / 2 == 0)
        return Error{"image size " + std::to_string(w) + "x" + std::to_string(h / 2) + " is outside 1-256"};
    d.width = w;
    // A 32x32 image stores a height of 64: 32 colour rows, then 32 mask rows.
    d.height = h / 2;
    d.bits = bits;
    if (bits <= 8) {
        const uint32_t most = 1u << bits;
        // Zero stands for a full palette, 16 entries at 4 bits. A smaller count also shortens the
        // palette and moves the pixels forward.
        d.colours = colours_used ? colours_used : most;
        if (d.colours > most) return Error{std::to_string(colours_used) + " colours in a " + std::to_string(bits) +
                                           "-bit image"};
    }
    return {};
}

// Returns 0xAARRGGBB; the file stores blue first. Palette and 24-bit pixels come out opaque.
uint32_t pixel_at(const uint8_t* row, int x, const Dib& d, const uint8_t* palette) {
    auto from_palette = [&](uint32_t i) {
        // An index past a shortened palette gives opaque black instead of reading pixel data as a
        // colour.
        if (i >= d.colours) return 0xFF000000u;
        const uint8_t* p = palette + 4 * i;
        return 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    };
    switch (d.bits) {
        // The leftmost pixel is the highest bit: x = 10 reads bit 5 of byte 1.
        case 1: return from_palette((row[x / 8] >> (7 - x % 8)) & 1u);
        // The left pixel of a pair is in the high four bits.
        case 4: return from_palette((row[x / 2] >> (x % 2 ? 0 : 4)) & 0xFu);
        case 8: return from_palette(row[x]);
        case 24: return 0xFF000000u | uint32_t(row[3 * x + 2]) << 16 | uint32_t(row[3 * x + 1]) << 8 | row[3 * x];
        default:
            return uint32_t(row[4 * x + 3]) << 24 | uint32_t(row[4 * x + 2]) << 16 | uint32_t(row[4 * x + 1]) << 8 |
                   row[4 * x];
    }
}

Status read_dib(const uint8_t* data, size_t size, CursorFrame& f) {
    Dib d;
    if (Status s = read_dib_header(data, size, d); !s) return s;
    const size_t palette_bytes = size_t(d.colours) * 4;
    // Rows are padded to whole 32-bit words: 17 pixels at 4 bits are 68 bits, so 3 words or 12
    // bytes, and the mask row takes 4 bytes.
    const size_t colour_stride = (size_t(d.width) * size_t(d.bits) + 31) / 32 * 4;
    const size_t mask_stride = (size_t(d.width) + 31) / 32 * 4;
    const size_t colour_at = d.header + palette_bytes;
    const size_t mask_at = colour_at + colour_stride * size_t(d.height);
    const bool has_mask = mask_at + mask_stride * size_t(d.height) <= size;
    // The colour rows must fit in every case. Only a 32-bit image may lack its mask, as it can
    // carry transparency in its own alpha.
    if (mask_at > size || (!has_mask && d.bits != 32)) return Error{"truncated image data"};
    f.width = d.width;
    f.height = d.height;
    f.argb.assign(size_t(d.width) * size_t(d.height), 0);
    bool any_alpha = false;
    for (int y = 0; y < d.height; ++y) {
        const uint8_t* row = data + colour_at + colour_stride * size_t(d.height - 1 - y);  // rows bottom-up
        for (int x = 0; x < d.width; ++x) {
            const uint32_t p = pixel_at(row, x, d, data + d.header);
            any_alpha |= d.bits == 32 && (p >> 24) != 0;
            f.argb[size_t(y) * size_t(d.width) + size_t(x)] = p;
        }
    }
    // One nonzero alpha value is enough for the alpha channel to be used and the mask ignored. If
    // all are zero the channel counts as unused, and the mask decides below.
    if (d.bits == 32 && any_alpha) return {};
    for (int y = 0; y < d.height; ++y) {
        const uint8_t* mask = has_mask ? data + mask_at + mask_stride * size_t(d.height - 1 - y) : nullptr;
        for (int x = 0; x < d.width; ++x) {
            // A set mask bit makes the pixel fully transparent and drops its colour; other pixels
            // are forced opaque, as are all of them when there is no mask.
            const bool clear = mask && ((mask[x / 8] >> (7 - x % 8)) & 1u);
            uint32_t& p = f.argb[size_t(y) * size_t(d.width) + size_t(x)];
            p = clear ? 0u : (p | 0xFF000000u);
        }
    }
    return {};
}

}  // namespace

Status read_icon_image(const uint8_t* data, size_t size, CursorFrame& out) {
    ByteReader r(data, size);
    uint16_t reserved = 0, type = 0, count = 0;
    r.u16le(reserved);
    r.u16le(type);
    r.u16le(count);
    // Type 1 is an icon and type 2 a cursor; only the first directory entry is read.
    if (r.failed() || reserved != 0 || (type != 1 && type != 2) || count == 0) return Error{"not an icon or cursor image"};
    uint8_t skip8 = 0;
    uint16_t hot_x = 0, hot_y = 0;
    uint32_t bytes = 0, offset = 0;
    for (int i = 0; i < 4; ++i) r.u8(skip8);  // width, height, colours, reserved: the bitmap says
    r.u16le(hot_x);
    r.u16le(hot_y);
    r.u32le(bytes);
    r.u32le(offset);
    if (r.failed()) return Error{"truncated image directory"};
    // Added in 64 bits, since a 32-bit sum could wrap: offset 0xFFFFFFFF plus 16 bytes would
    // become 15 and pass.
    if (uint64_t(offset) + bytes > size) return Error{"the image lies outside its chunk"};
    const uint8_t* image = data + offset;
    static const uint8_t kPng[4] = {0x89, 'P', 'N', 'G'};
    if (bytes >= 4 && std::equal(kPng, kPng + 4, image)) return Error{"PNG images are not supported"};
    if (Status s = read_dib(image, bytes, out); !s) return s;
    if (type == 2) {  // a cursor file: the directory's plane and bit fields are the hot spot
        // Keeps the hot spot on the image: 40 in a 32-pixel-wide cursor becomes 31.
        out.hot_x = std::min<int>(hot_x, out.width - 1);
        out.hot_y = std::min<int>(hot_y, out.height - 1);
    }
    return {};
}

Status read_ani_cursor(const uint8_t* data, size_t size, CursorAnimation& out) {
    // Nothing of an earlier animation survives a failed read. Callers must go by the status, since
    // steps may be partly filled when build_steps fails.
    out = CursorAnimation{};
    ByteReader r(data, size);
    uint32_t riff = 0, riff_size = 0, form = 0;
    r.u32le(riff);
    r.u32le(riff_size);
    r.u32le(form);
    if (r.failed() || riff != fourcc("RIFF") || form != fourcc("ACON")) return Error{"not an animated cursor (RIFF ACON) file"};
    if (riff_size < 4) return Error{"truncated: the RIFF size is " + std::to_string(riff_size)};
    // The RIFF size leaves out the first 8 bytes of the file. A longer file is accepted and its
    // tail ignored.
    if (uint64_t(riff_size) + 8 > size)
        return Error{"truncated: the file says " + std::to_string(uint64_t(riff_size) + 8) + " bytes and holds " +
                     std::to_string(size)};
    Parts parts;
    // The RIFF size includes the 4-byte form id already read, so the chunks begin at byte 12 and
    // span 4 bytes less; the check for a size under 4 keeps this from wrapping.
    ChunkWalker walker(data + 12, size_t(riff_size) - 4);
    while (!walker.done()) {
        Chunk c;
        if (Status s = walker.next(c); !s) return s;
        if (Status s = read_chunk(c, parts); !s) return s;
    }
    if (!parts.have_header) return Error{"no 'anih' header"};
    return build_steps(parts, out);
}

}  // namespace q
