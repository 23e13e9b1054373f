/*
 * Makes and removes folders through the error-code overloads of std::filesystem, so that a failed
 * operation there gives an error result, or is ignored by remove_tree, instead of throwing.
 */
#include "common/folders.h"

#include <filesystem>
#include <random>
#include <system_error>

namespace q {

Result<std::string> create_temp_folder(std::string_view prefix) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::random_device rd;
    // A name already taken makes create_directory return false, and the next attempt draws another
    // number.
    for (int attempt = 0; attempt < 16; ++attempt) {
        fs::path p = fs::temp_directory_path(ec) / (std::string(prefix) + std::to_string(rd()));
        if (!ec && fs::create_directory(p, ec)) return p.string();
    }
    return Error{"cannot create a temporary folder"};
}

Status create_folders(const std::string& native_path) {
    std::error_code ec;
    // Folders that exist already are no error, so repeating the call succeeds.
    std::filesystem::create_directories(native_path, ec);
    if (ec) return Error{ec.message()};
    return {};
}

void remove_tree(const std::string& native_path) {
    std::error_code ec;
    std::filesystem::remove_all(native_path, ec);
}

}  // namespace q
