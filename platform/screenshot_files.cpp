/*
 * Works out a folder and a time-based file name for a screenshot, makes the folder and writes the
 * PNG there. The environment is read just in screenshot_folder(); save_screenshot_in() takes its
 * result, and an empty folder becomes an error before the disk is touched.
 */
#include "platform/screenshot_files.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/frame_png.h"

namespace q {
namespace {

std::string env_or_empty(const char* name) {
    const char* v = std::getenv(name);
    // A variable set to nothing counts as unset, so the next choice is tried.
    return v && *v ? std::string(v) : std::string();
}

}  // namespace

std::string screenshot_folder() {
    std::string pictures = env_or_empty("XDG_PICTURES_DIR");
    if (pictures.empty()) {
        std::string home = env_or_empty("HOME");
        if (home.empty()) return {};
        pictures = home + "/Pictures";
    }
    return pictures + "/quelon34";
}

std::string screenshot_name(const std::tm& t, int ms) {
    char name[64];
    std::snprintf(name, sizeof name, "quelon34-%04d%02d%02d-%02d%02d%02d-%03d.png", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, ms % 1000);
    return name;
}

Result<std::string> save_screenshot_in(const std::string& folder, const std::vector<uint32_t>& image) {
    if (folder.empty()) return Error{"no folder for screenshots: neither XDG_PICTURES_DIR nor HOME is set"};
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The error code is tested and not the return value, which is also false when the folder
    // already exists.
    if (ec) return error_at(folder, "cannot make the screenshot folder: " + ec.message());
    const auto now = std::chrono::system_clock::now();
    const std::time_t secs = std::chrono::system_clock::to_time_t(now);
    // Taken from the same `now` as the seconds, so both parts of the name tell one moment.
    const int ms = int(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm local{};
    localtime_r(&secs, &local);
    const std::string name = screenshot_name(local, ms);
    std::string path = folder + "/" + name;
    // A taken name gets a number before its extension, the 4 characters cut off: "-2.png", then
    // "-3.png".
    for (int n = 2; std::filesystem::exists(path, ec) && n < 1000; ++n)
        path = folder + "/" + name.substr(0, name.size() - 4) + "-" + std::to_string(n) + ".png";
    if (Status written = write_frame_png(path, image); !written) return written.error();
    return path;
}

}  // namespace q
