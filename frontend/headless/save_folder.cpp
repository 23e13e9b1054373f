#include "frontend/headless/save_folder.h"

#include <random>
#include <system_error>

namespace q {

Status SaveFolder::prepare(const std::string& asked) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path root = asked;
    if (asked.empty()) {
        std::random_device rd;
        for (int attempt = 0; attempt < 16 && temp_.empty(); ++attempt) {
            fs::path p = fs::temp_directory_path(ec) / ("quelon34-saves-" + std::to_string(rd()));
            if (!ec && fs::create_directory(p, ec)) temp_ = p;
        }
        if (temp_.empty()) return Error{"cannot create a temporary folder for the saves"};
        root = temp_;
    }
    for (int disc = 0; disc <= kDiscFolders; ++disc) fs::create_directories(root / std::to_string(disc), ec);
    if (ec) return error_at(root.string(), "cannot create the save folders (" + ec.message() + ")");
    root_ = root.string();
    if (root_.back() != '/') root_ += '/';
    return {};
}

SaveFolder::~SaveFolder() {
    std::error_code ec;
    if (!temp_.empty()) std::filesystem::remove_all(temp_, ec);
}

}  // namespace q
