// Where the screenshot key puts its pictures and what it calls them.
#pragma once
#include <ctime>
#include <string>
#include <vector>

#include "common/result.h"

namespace q {

// $XDG_PICTURES_DIR/quelon34, else $HOME/Pictures/quelon34; empty when neither is set.
std::string screenshot_folder();

// "quelon34-YYYYMMDD-HHMMSS-mmm.png" for a local time and its milliseconds.
std::string screenshot_name(const std::tm& local, int ms);

// Writes the top-down 640x480 image into `folder` (made when missing) under the
// name of the present local time, never over an older file; the path written.
Result<std::string> save_screenshot_in(const std::string& folder, const std::vector<uint32_t>& image);

}  // namespace q
