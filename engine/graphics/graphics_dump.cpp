/*
 * Turns the graphics record into JSON for the state dump. dump_graphics_state walks the layers in
 * index order, skips the unused ones and assembles each entry from helpers that return one JSON
 * value per part; snow and two global flags follow. Values are the stored ones: start times and
 * durations are written as they are, with no progress worked out for the current moment. Several
 * parts are written only under a condition, so a reader of the dump must expect their keys to be
 * absent.
 */
#include "engine/graphics/graphics_dump.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <string>

#include "common/sjis.h"
#include "common/wrap_int.h"
#include "engine/graphics/draw_dispatch.h"
#include "engine/graphics/transition_end.h"
#include "engine/graphics/graphics_state.h"

namespace q {
namespace {

// "canvas" is the resting place, without the shaken position. "buffer_bytes" counts only the
// slot's own buffer, so a slot whose pixels point into an animation block does not show that
// block's size here.
nlohmann::json dump_slot(const ImageSlot& s, int index) {
    // The JSON library makes an object of a brace list whose entries are all pairs starting with a
    // string; a pair of numbers such as {640, 480} stays an array.
    return {{"slot", index},
            {"shown", s.shown != 0},
            {"outgoing", s.outgoing != 0},
            {"in_transition", s.in_transition != 0},
            {"draw_enable", s.draw_enable != 0},
            {"swap_at_end", s.swap_at_end != 0},
            {"has_alpha", s.has_alpha != 0},
            {"frame", {s.frame_width, s.frame_height}},
            {"size", {s.width, s.height}},
            {"offset", {s.offset_x, s.offset_y}},
            {"canvas", {s.canvas_x, s.canvas_row}},
            {"buffer_bytes", s.buffer.capacity()}};
}

nlohmann::json dump_transition(const LayerTransition& tr) {
    nlohmann::json j = {{"mode", tr.active_mode},
                        {"start_ms", tr.start_time},
                        {"duration", tr.duration},
                        {"pending", tr.pending != 0},
                        {"pending_mode", tr.pending_mode},
                        {"front_selector", tr.front_selector}};
    if (tr.mask_loaded) {
        // The name may fill its array without a terminator, hence the bounded length. It is
        // converted because the JSON library expects UTF-8 strings and by default throws on
        // invalid bytes when the value is serialised.
        j["mask"] = cp932_to_utf8(std::string(tr.mask_name.data(), strnlen(tr.mask_name.data(), tr.mask_name.size())));
        j["softness"] = tr.softness;
    }
    return j;
}

nlohmann::json dump_flags(const MotionFlags& f) { return {{"running", f.running != 0}, {"pending", f.pending != 0}}; }

nlohmann::json dump_shake(const ShakeAxis& a) {
    nlohmann::json j = dump_flags(a.flags);
    j["start_ms"] = a.start_time;
    j["duration"] = a.duration;
    j["amplitude"] = a.amplitude;
    // The sign is stored apart from the offset: offset 5 with a nonzero sign is written as -5.
    // Widening to 64 bits first keeps the negation from overflowing at the lowest 32-bit value.
    j["offset"] = a.sign ? -int64_t(a.offset) : int64_t(a.offset);
    return j;
}

// Only what is running or pending is listed.
nlohmann::json dump_motion(const Layer& L) {
    const LayerMotion& m = L.motion;
    nlohmann::json j = nlohmann::json::object();
    auto active = [](const MotionFlags& f) { return f.running || f.pending; };
    const char* const xy[2] = {"x", "y"};
    const char* const xyz[3] = {"x", "y", "z"};
    for (int a = 0; a < 2; ++a) {
        const ScrollAxis& s = m.scroll[size_t(a)];
        // Scroll is written for both axes even when idle, unlike the motions below; the two axes
        // share one duration.
        nlohmann::json k = dump_flags(s.flags);
        k["start_ms"] = s.start_time;
        k["duration"] = m.scroll_duration;
        k["target"] = s.target;
        j[std::string("scroll_") + xy[a]] = std::move(k);
        if (active(m.shake[size_t(a)].flags)) j[std::string("shake_") + xy[a]] = dump_shake(m.shake[size_t(a)]);
    }
    for (int a = 0; a < 3; ++a) {
        const MoveAxis& mv = m.move[size_t(a)];
        if (active(mv.flags)) {
            nlohmann::json k = dump_flags(mv.flags);
            k["start_ms"] = mv.start_time;
            k["duration"] = mv.duration;
            k["target"] = mv.target;
            // Axis 2 is called "depth" for moves and 3D shakes but "z" for turns, so a = 2 gives
            // move_depth, rotate_z and shake3d_depth. The test also keeps xy[2], past the end of
            // that array, from being read.
            j[std::string("move_") + (a == 2 ? "depth" : xy[a])] = std::move(k);
        }
        for (auto [name, t] : {std::pair{"rotate_", &m.rotate[size_t(a)]}, std::pair{"spin_", &m.spin[size_t(a)]}}) {
            if (!active(t->flags)) continue;
            nlohmann::json k = dump_flags(t->flags);
            k["start_ms"] = t->start_time;
            k["duration"] = t->duration;
            k["amount"] = t->amount;
            // Rotation and spin of an axis share this flag, so both entries show the same value.
            k["shrinks"] = m.turn_shrinks[size_t(a)];
            j[name + std::string(xyz[a])] = std::move(k);
        }
        if (active(m.shake3d[size_t(a)].flags))
            j[std::string("shake3d_") + (a == 2 ? "depth" : xy[a])] = dump_shake(m.shake3d[size_t(a)]);
    }
    if (active(m.zoom.flags)) {
        nlohmann::json k = dump_flags(m.zoom.flags);
        k["start_ms"] = m.zoom.start_time;
        k["duration"] = m.zoom.duration;
        k["target_size"] = m.zoom.target_size;
        k["end_depth"] = m.zoom.end_depth;
        j["zoom"] = std::move(k);
    }
    if (active(m.key_path.flags)) {
        nlohmann::json k = dump_flags(m.key_path.flags);
        k["start_ms"] = m.key_path.start_time;
        // The count is the index of the last point: a path with points 0 to 4 is written as 4.
        k["points"] = m.key_path.count;
        j["key_path"] = std::move(k);
    }
    if (active(m.view_path.flags)) {
        nlohmann::json k = dump_flags(m.view_path.flags);
        k["start_ms"] = m.view_path.start_time;
        k["points"] = m.view_path.count;
        j["view_path"] = std::move(k);
    }
    return j;
}

// Rotations are in hundredths of a degree, so 9000 stands for 90 degrees.
nlohmann::json dump_p3d(const Placement3D& p) {
    return {{"plane", {p.plane_width, p.plane_height}}, {"default_depth", p.default_depth}, {"interlace", p.interlace},
            {"x", p.x}, {"y", p.y}, {"depth", p.depth}, {"rotation", {p.rot_x, p.rot_y, p.rot_z}}};
}

// "frozen" is derived, not stored: it holds whenever frames are loaded but the animation neither
// runs nor is shown, whether or not it has played. "pending" joins the play-once and the looped
// request.
nlohmann::json dump_animation(const FrameAnimation& a) {
    return {{"frames", a.frame_count}, {"steps", a.step_count}, {"step", a.current_step},
            {"running", a.running != 0}, {"looped", a.looped != 0}, {"shown", a.shown != 0},
            {"frozen", !a.running && !a.shown && a.frame_count > 0}, {"slot", a.slot},
            {"start_ms", a.start_time}, {"pending", a.pending || a.loop_pending}};
}

nlohmann::json dump_snow(const SnowState& s) {
    nlohmann::json systems = nlohmann::json::array();
    for (const SnowSystem& sys : s.systems) {
        uint32_t visible = 0;
        // The systems share one particle table, so the index is also checked against its end. With
        // first_particle 900 and a count of 150, entries 900 to 999 are examined while "particles"
        // still says 150.
        for (uint32_t i = 0; i < sys.particle_count && sys.first_particle + i < uint32_t(kSnowParticles); ++i) {
            const SnowParticle& p = s.particles[sys.first_particle + i];
            visible += p.alive && p.visible;
        }
        systems.push_back({{"layer", sys.layer}, {"density", sys.density}, {"enabled", sys.enabled != 0},
                           {"mode", sys.tr.active_mode}, {"fading_out", sys.fading_out != 0},
                           {"particles", sys.particle_count}, {"visible", visible},
                           {"field_size", sys.field_size}, {"wind", sys.wind}});
    }
    return {{"set", s.loaded_set}, {"capped", s.capped != 0}, {"systems", std::move(systems)}};
}

// A layer not marked in use still counts while either of its slots is shown.
bool layer_used(const GraphicsState& g, int layer) {
    return g.layers[size_t(layer)].in_use || g.slots[size_t(2 * layer)].shown || g.slots[size_t(2 * layer + 1)].shown;
}

}  // namespace

void dump_graphics_state(const GraphicsState& g, nlohmann::json& out) {
    nlohmann::json layers = nlohmann::json::array();
    for (int i = 0; i < kLayerCount; ++i) {
        // Skipped layers leave no gap in the array: if only layers 0 and 5 are used, layer 5 is
        // the second element. Readers must go by the "layer" field, not by position.
        if (!layer_used(g, i)) continue;
        const Layer& L = g.layers[size_t(i)];
        nlohmann::json j = {{"layer", i},
                            {"in_use", L.in_use != 0},
                            {"canvas", {L.canvas_width, L.canvas_height}},
                            {"view", {{"left", L.view_left}, {"bottom", L.view_bottom},
                                      {"right", L.view_right}, {"top", L.view_top}}},
                            {"front", front_slot(g, i)},
                            {"transition", dump_transition(L.tr)},
                            {"slots", {dump_slot(g.slots[size_t(2 * i)], 2 * i),
                                       dump_slot(g.slots[size_t(2 * i + 1)], 2 * i + 1)}}};
        j["motion"] = dump_motion(L);
        // Also written for a layer that is not on the 3D path, as long as it has a default depth.
        if (L.p3d.default_depth || takes_3d_path(L)) j["p3d"] = dump_p3d(L.p3d);
        if (L.anim.frame_count || L.anim.running) j["animation"] = dump_animation(L.anim);
        // The window stores its top edge as a bottom-up row; the subtraction turns it back into a
        // top-down y. On the 480-row screen, top_row 380 gives y 100.
        if (L.window.enabled)
            j["screen_window"] = {{"x", L.window.x}, {"y", wrap_sub(kScreenHeight, L.window.top_row)},
                                  {"width", L.window.width}, {"height", L.window.height}};
        layers.push_back(std::move(j));
    }
    // `out` has to be null or an object, since the JSON library throws on a string key for other
    // kinds. Other keys already in it are kept.
    out["layers"] = std::move(layers);
    out["snow"] = dump_snow(g.snow);
    out["snapshot_valid"] = g.snapshot_valid != 0;
    out["system_layer_active"] = g.system_layer_active != 0;
}

}  // namespace q
