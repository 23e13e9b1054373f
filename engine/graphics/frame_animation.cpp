/*
 * Plays a sequence of pictures in one slot of a layer. load_frames decodes the files into one
 * memory block, set_frame_steps supplies the timetable, and a play starts either at once or
 * through a pending request that start_pending_play serves. While it runs, advance_frame_animation
 * points the slot at the frame due by the clock. When it ends or is stopped, the frame is copied
 * into the slot's own buffer, so the picture no longer depends on the block.
 */
#include "engine/graphics/frame_animation.h"

#include <cstring>

#include "engine/graphics/layer_ops.h"
#include "engine/graphics/transition_end.h"
#include "engine/resources/mcg.h"

namespace q {
namespace {

// Frame types whose pixels fill the whole frame.
bool whole_frame(uint8_t type) { return mcg_destination(type) == McgDestination::kFrame; }

// Installs a frame from a 16-byte header at `entry` whose pixels follow it.
void install_entry(GraphicsState& g, int layer, const uint8_t* entry, int32_t centre_k) {
    Layer& L = g.layers[size_t(layer)];
    ImageSlot& s = g.slots[size_t(L.anim.slot)];
    McgHeader h;
    parse_mcg_header(entry, kMcgHeaderSize, h);
    s.has_alpha = mcg_has_alpha(h.type);
    s.frame_width = h.frame_width;
    s.frame_height = h.frame_height;
    if (whole_frame(h.type)) {
        s.offset_x = s.offset_y = 0;
        s.width = h.frame_width;
        s.height = h.frame_height;
    } else {
        s.offset_x = h.offset_x;
        s.offset_y = h.offset_y;
        s.width = h.width;
        s.height = h.height;
    }
    // The slot points into the entry and copies nothing, so the entry's memory must stay in place
    // as long as the slot shows it.
    s.pixels = reinterpret_cast<uint32_t*>(const_cast<uint8_t*>(entry) + kMcgHeaderSize);
    // A layer without a canvas takes the frame's size, as a picture load does.
    if (!L.in_use) start_canvas(L, s.frame_width, s.frame_height);
    s.canvas_x = int32_t(s.base_x + s.offset_x);
    // Rows count from the bottom, while base_y counts from the top. With a canvas of 600 rows,
    // base_y 50, a frame height of 200 and offset_y 10, the row is 360. The canvas height is read
    // here, so a new canvas has to be started first.
    s.canvas_row = int32_t(int64_t(L.canvas_height) - s.base_y - s.frame_height + s.offset_y);
    s.pivot_set = false;
    s.centre_k = centre_k;
}

// The length of one pass, which the loop adds to its start time.
uint32_t last_end(const FrameAnimation& a) { return a.step_count ? a.step_end[a.step_count - 1] : 0; }

// The first step whose end time is at or after `elapsed`; step_count for the end marker.
uint32_t step_due(const FrameAnimation& a, uint32_t elapsed) {
    // With ends 100 and 200, elapsed 100 is still step 0, 101 is step 1 and 201 gives 2, past the
    // last step. The search stops at the first match, so end times must not decrease.
    uint32_t i = 0;
    while (i < a.step_count && a.step_end[i] < elapsed) ++i;
    return i;
}

uint32_t frame_of_step(const FrameAnimation& a, uint32_t step) {
    // Without steps this is frame 0, and a step past the end counts as the last one.
    return a.step_count == 0 ? 0 : a.step_frame[step < a.step_count ? step : a.step_count - 1];
}

// Copies step `step`'s frame into the slot's own buffer and stops the animation.
void freeze_on(GraphicsState& g, int layer, uint32_t step, int32_t centre_k) {
    Layer& L = g.layers[size_t(layer)];
    FrameAnimation& a = L.anim;
    ImageSlot& s = g.slots[size_t(a.slot)];
    a.running = a.looped = false;
    // Clearing this makes later play requests do nothing until load_frames sets it again.
    a.shown = false;
    uint32_t frame = frame_of_step(a, step);
    if (frame >= a.frame_count) return;
    uint32_t size = a.frame_size[frame];
    if (!s.buffer.reserve(size)) {
        // With no memory for the copy the slot is hidden and its pointer dropped, so it does not
        // go on referring to the block.
        s.pixels = nullptr;
        s.shown = false;
        return;
    }
    // The stored size includes the header, which install_entry parses again from the copy.
    std::memcpy(s.buffer.data(), a.block.data() + a.frame_offset[frame], size);
    s.shown = true;
    install_entry(g, layer, s.buffer.data(), centre_k);
}

}  // namespace

void install_frame(GraphicsState& g, int layer, uint32_t frame, int32_t centre_k) {
    FrameAnimation& a = g.layers[size_t(layer)].anim;
    // A frame number outside the loaded range leaves the slot showing what it had.
    if (frame >= a.frame_count || !a.block.allocated()) return;
    install_entry(g, layer, a.block.data() + a.frame_offset[frame], centre_k);
}

namespace {

// A frame file read and its picture header taken.
Status frame_header(FrameFileReader read, const std::string& path, std::vector<uint8_t>& file, McgHeader& h) {
    Q_TRY(read(path, file));
    if (!parse_mcg_header(file.data(), file.size(), h)) return error_at(path, "is not an MCG picture");
    return {};
}

}  // namespace

Status load_frames(GraphicsState& g, int layer, uint32_t x, uint32_t y, const std::vector<std::string>& paths,
                   FrameFileReader read, std::string& unreadable) {
    unreadable.clear();
    if (paths.size() > size_t(kAnimationFrames))
        return error_at("load_frames", std::to_string(paths.size()) + " frame files given; an animation holds at most " +
                                           std::to_string(kAnimationFrames));
    Layer& L = g.layers[size_t(layer)];
    FrameAnimation& a = L.anim;
    const int slot = back_slot(g, layer);
    g.slots[size_t(slot)].base_x = x;
    g.slots[size_t(slot)].base_y = y;

    // First pass: the size of every entry from its header.
    std::array<uint32_t, kAnimationFrames> sizes{};
    // Files are read twice. This pass only adds up sizes, so the block can be reserved once and a
    // single file buffer serves all frames; a failure here leaves the earlier block and frame
    // table as they were.
    uint64_t total = 0;
    for (size_t i = 0; i < paths.size(); ++i) {
        McgHeader h;
        if (Status st = frame_header(read, paths[i], a.file, h); !st) {
            unreadable = paths[i];
            return st;
        }
        uint64_t bytes = mcg_pixel_bytes(h);
        if (bytes > kMaxPictureBytes) return error_at(paths[i], "the frame is larger than 8192 x 8192 pixels");
        sizes[i] = uint32_t(kMcgHeaderSize + bytes);
        total += sizes[i];
    }
    if (total > 4 * kMaxPictureBytes) return error_at(paths.empty() ? "" : paths[0], "the frames need more than 1 GiB");

    // From here on the layer's previous animation is replaced.
    a.slot = uint32_t(slot);
    if (!a.block.reserve(size_t(total))) return error_at("load_frames", "there is not enough memory for the frames");
    a.shown = true;
    a.frame_count = uint32_t(paths.size());
    uint32_t offset = 0;
    for (size_t i = 0; i < paths.size(); ++i) {
        // Entries lie back to back, header first: with a 16-byte header, two frames of 20000 pixel
        // bytes start at 0 and 20016. The 1 GiB limit above keeps the offsets within 32 bits.
        a.frame_offset[i] = offset;
        a.frame_size[i] = sizes[i];
        offset += sizes[i];
    }

    // Second pass: headers copied, pixels decoded in place.
    for (size_t i = 0; i < paths.size(); ++i) {
        uint8_t* entry = a.block.data() + a.frame_offset[i];
        McgHeader h;
        Status st = frame_header(read, paths[i], a.file, h);
        // The entry was sized from the first reading, so a file that now needs another size must
        // not be decoded into it.
        if (st && kMcgHeaderSize + mcg_pixel_bytes(h) != sizes[i]) st = error_at(paths[i], "changed while it was read");
        if (!st) {
            unreadable = paths[i];
            // Only the frames before this one are complete, and the count is cut back to them;
            // they can still be played.
            a.frame_count = uint32_t(i);
            return st;
        }
        std::memcpy(entry, a.file.data(), kMcgHeaderSize);
        const size_t data_size = a.file.size() - kMcgHeaderSize;
        if (Status header = mcg_header_problem(h, data_size); !header) {
            // The header is already copied, so the frame is kept with zeroed pixels and counted,
            // while later files are not loaded. The path is not put in unreadable, because the
            // file itself could be read.
            std::memset(entry + kMcgHeaderSize, 0, sizes[i] - kMcgHeaderSize);
            a.frame_count = uint32_t(i + 1);
            return error_at(paths[i], header.message());
        }
        McgDecodeContext c = mcg_decode_context(h, a.file.data(), a.file.size(), entry + kMcgHeaderSize,
                                                sizes[i] - kMcgHeaderSize);
        const uint32_t pixels = uint32_t(h.width) * h.height;
        decode_mcg(c, pixels, pixels * 4, uint32_t(c.dest_size));
    }
    return {};
}

Status set_frame_steps(GraphicsState& g, int layer, const FrameStep* steps, int count) {
    if (count < 0 || count > kAnimationSteps)
        return error_at("frame steps", std::to_string(count) + " steps given; an animation plays at most " +
                                           std::to_string(kAnimationSteps));
    FrameAnimation& a = g.layers[size_t(layer)].anim;
    for (int i = 0; i < count; ++i) {
        a.step_frame[size_t(i)] = steps[i].frame;
        a.step_end[size_t(i)] = steps[i].end;
    }
    a.step_count = uint32_t(count);
    // The marker entry sits at index count, outside step_count, so the step arrays need room for
    // one more than kAnimationSteps.
    a.step_frame[size_t(count)] = 0;
    a.step_end[size_t(count)] = kStepEndMarker;
    return {};
}

void set_pending_play(GraphicsState& g, int layer, FramePlay play) {
    FrameAnimation& a = g.layers[size_t(layer)].anim;
    if (play == FramePlay::kOnce) a.pending = true;
    else a.loop_pending = true;
}

void start_pending_play(GraphicsState& g, int layer, uint32_t now) {
    FrameAnimation& a = g.layers[size_t(layer)].anim;
    bool any = a.pending || a.loop_pending;
    bool looped = a.loop_pending != 0;
    // Both requests are used up even if no frames are loaded. If both were set, the looped play
    // wins.
    a.pending = a.loop_pending = false;
    if (!any || !a.shown) return;
    install_frame(g, layer, frame_of_step(a, 0));
    a.start_time = now;
    a.running = true;
    a.looped = looped;
    a.current_step = 0;
    mark_effect_running(g, layer);
}

void play_frames_now(GraphicsState& g, int layer, FramePlay play, uint32_t now) {
    Layer& L = g.layers[size_t(layer)];
    FrameAnimation& a = L.anim;
    if (!a.shown) return;
    install_frame(g, layer, frame_of_step(a, 0));
    // Mode 0 makes the slot draw as a plain cut, without a transition.
    L.tr.active_mode = 0;
    a.start_time = now;
    a.running = true;
    a.looped = play == FramePlay::kLooped;
    a.current_step = 0;
    // Nothing else makes the slot drawn: it shows from now on.
    g.slots[size_t(a.slot)].draw_enable = true;
    mark_effect_running(g, layer);
}

void advance_frame_animation(GraphicsState& g, int layer, uint32_t now) {
    FrameAnimation& a = g.layers[size_t(layer)].anim;
    if (!a.running || a.step_count == 0) return;
    // The unsigned difference stays right when the tick counter wraps. With no steps this line is
    // not reached, and frame 0 stays up while the animation counts as running.
    uint32_t i = step_due(a, now - a.start_time);
    if (i == a.current_step) return;
    if (i == a.step_count) {
        if (!a.looped) {
            // A play that runs once ends here: the slot leaves the transition and keeps a copy of
            // the last step's frame.
            g.slots[size_t(a.slot)].in_transition = false;
            freeze_on(g, layer, a.step_count - 1, 319);
            return;
        }
        uint32_t pass = last_end(a);
        if (pass == 0) return;  // a pass of no length is not looped: the last step stays
        // Adding the pass length instead of restarting at now keeps the rhythm. With ends 100 and
        // 200, a call at elapsed 250 continues at 50, in step 0.
        a.start_time += pass;
        i = step_due(a, now - a.start_time);
        if (i == a.step_count) i = a.step_count - 1;  // a stalled clock: one pass is added only
        if (i == a.current_step) return;
    }
    install_frame(g, layer, frame_of_step(a, i));
    a.current_step = i;
}

void stop_frame_animation(GraphicsState& g, int layer, uint32_t now) {
    FrameAnimation& a = g.layers[size_t(layer)].anim;
    if (!a.running) return;
    uint32_t i = step_due(a, now - a.start_time);
    // Past the end a loop is at its beginning again, so it freezes on step 0; a single play
    // freezes on its last step.
    if (i >= a.step_count) i = a.looped ? 0 : (a.step_count ? a.step_count - 1 : 0);
    freeze_on(g, layer, i, 319);
}

void freeze_play_once(GraphicsState& g, int layer) {
    FrameAnimation& a = g.layers[size_t(layer)].anim;
    // Loops are left running. A single play jumps straight to its last step, whatever time has
    // passed.
    if (!a.running || a.looped) return;
    freeze_on(g, layer, a.step_count ? a.step_count - 1 : 0, 318);
}

}  // namespace q
