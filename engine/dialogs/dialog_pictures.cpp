/*
 * Reads two PNG files, checks each, hands good pixels to the window under the name its control on
 * the page uses, and notes in the option state which of them loaded.
 */
#include "engine/dialogs/dialog_pictures.h"

#include <cstdint>
#include <string>
#include <vector>

#include "common/log.h"
#include "common/png_io.h"
#include "platform/window.h"

namespace q {
namespace {

constexpr int kLargestSide = 2048;  // the pictures are drawn at most a few times their place

bool load_one(const std::string& path, const char* name, Window* window) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (Status read = read_png_rgba(path, w, h, rgba); !read) {
        log_line(read.message() + "; the version page shows a placeholder for " + name);
        return false;
    }
    // The sides are checked first, so the product is at most 2048 x 2048 x 4 = 16777216. The size
    // must match exactly because set_picture gets a pointer and two sides, no length.
    if (w <= 0 || h <= 0 || w > kLargestSide || h > kLargestSide || rgba.size() != size_t(w) * size_t(h) * 4) {
        log_line(path + ": the picture is " + std::to_string(w) + " x " + std::to_string(h) + ", not 1 to " +
                 std::to_string(kLargestSide) + " pixels a side; the version page shows a placeholder for " + name);
        return false;
    }
    // Without a window the picture still counts as loaded.
    if (window) window->set_picture(name, w, h, rgba.data());
    return true;
}

}  // namespace

void load_dialog_pictures(OptionState& o, const std::string& folder, Window* window) {
    o.version_picture = false;
    o.banner_picture = false;
    if (folder.empty()) return;
    o.banner_picture = load_one(folder + "banner.png", kBannerPictureName, window);
    o.version_picture = load_one(folder + "version.png", kVersionPictureName, window);
}

}  // namespace q
