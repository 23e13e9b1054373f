/*
 * Saves a picture on a key press and keeps a timed note about the result. take() sets the note and
 * its end time, and draw() shows it until then. clamp_wait() shortens the main loop's sleep so
 * that the end is not slept through, after which take_wipe() reports once that a redraw is due.
 */
#include "platform/sdl/screenshot_key.h"

#include <imgui.h>

#include <algorithm>

#include "common/log.h"
#include "platform/screenshot_files.h"

namespace q {
namespace {

constexpr uint32_t kNoteMs = 2500;

}  // namespace

bool ScreenshotKey::is_key(const SDL_Event& e) {
    return e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F12 && !e.key.repeat;
}

void ScreenshotKey::take(const std::vector<uint32_t>& image, const std::string& folder) {
    Result<std::string> saved = save_screenshot_in(folder, image);
    if (saved) {
        path_ = *saved;
        note_ = "Screenshot: " + path_;
    } else {
        // A failed save must not leave the path of an earlier one in last_path().
        path_.clear();
        note_ = "No screenshot: " + saved.message();
        log_error(saved.error());
    }
    until_ = SDL_GetTicks() + kNoteMs;
    shown_ = true;
}

void ScreenshotKey::draw(const GameArea& area) {
    if (!shown_ || SDL_TICKS_PASSED(SDL_GetTicks(), until_)) return;
    // Pixels become ImGui units, and a scale of zero or less counts as 1. With area.y 0, area.h
    // 960 and uy 2, the note's bottom edge lies at 480 - 6 = 474.
    const float ux = area.pixels_per_unit_x > 0 ? area.pixels_per_unit_x : 1.0f;
    const float uy = area.pixels_per_unit_y > 0 ? area.pixels_per_unit_y : 1.0f;
    ImGui::SetNextWindowPos(ImVec2(float(area.x) / ux + 6.0f, float(area.y + area.h) / uy - 6.0f), ImGuiCond_Always,
                            ImVec2(0.0f, 1.0f));
    ImGui::SetNextWindowBgAlpha(0.7f);
    // Sized here, not by ImGui's auto-fit: a window that fits itself is kept
    // hidden in the frame it appears in, and the note's first frame may be the
    // only one drawn until the note is wiped.
    const ImVec2 text = ImGui::CalcTextSize(note_.c_str());
    const ImVec2 pad = ImGui::GetStyle().WindowPadding;
    ImGui::SetNextWindowSize(ImVec2(text.x + 2 * pad.x, text.y + 2 * pad.y));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                   ImGuiWindowFlags_NoNav;
    if (ImGui::Begin("##screenshot-note", nullptr, flags)) ImGui::TextUnformatted(note_.c_str());
    ImGui::End();
}

uint32_t ScreenshotKey::clamp_wait(uint32_t timeout_ms) const {
    if (!shown_) return timeout_ms;
    const uint32_t now = SDL_GetTicks();
    if (SDL_TICKS_PASSED(now, until_)) return 0;
    // Unsigned subtraction stays right when the tick counter wraps. With until_ 5000, now 4990 and
    // a timeout of 100, the wait is 11 ms, just past the end.
    return std::min(timeout_ms, until_ - now + 1);
}

bool ScreenshotKey::take_wipe() {
    if (!shown_ || !SDL_TICKS_PASSED(SDL_GetTicks(), until_)) return false;
    shown_ = false;
    return true;
}

}  // namespace q
