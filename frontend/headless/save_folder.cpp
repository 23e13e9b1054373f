#include "frontend/headless/save_folder.h"

#include <random>
#include <system_error>

namespace q {

bool SaveFolder::prepare(const std::string& asked, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path root = asked;
    if (asked.empty()) {
        std::random_device rd;
        for (int attempt = 0; attempt < 16 && temp_.empty(); ++attempt) {
            fs::path p = fs::temp_directory_path(ec) / ("quelon34-saves-" + std::to_string(rd()));
            if (!ec && fs::create_directory(p, ec)) temp_ = p;
        }
        if (temp_.empty()) {
            error = "cannot create a temporary folder for the saves";
            return false;
        }
        root = temp_;
    }
    for (int disc = 0; disc <= kDiscFolders; ++disc) fs::create_directories(root / std::to_string(disc), ec);
    if (ec) {
        error = root.string() + ": cannot create the save folders (" + ec.message() + ")";
        return false;
    }
    root_ = root.string();
    if (root_.back() != '/') root_ += '/';
    return true;
}

SaveFolder::~SaveFolder() {
    std::error_code ec;
    if (!temp_.empty()) std::filesystem::remove_all(temp_, ec);
}

}  // namespace q
