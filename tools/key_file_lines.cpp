#include "tools/key_file_lines.h"

#include <cstdint>

#include "common/file_access.h"
#include "common/game_path.h"

namespace q::tool {
namespace {

std::string line_name(const std::string& line) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) return {};
    std::string name = line.substr(0, eq);
    name.erase(0, name.find_first_not_of(" \t"));
    name.erase(name.find_last_not_of(" \t") + 1);
    return name;
}

}  // namespace

Status write_key_lines(const std::string& path, const std::vector<std::pair<std::string, std::string>>& lines) {
    std::vector<uint8_t> old;
    std::string text;
    std::vector<bool> done(lines.size(), false);
    if (read_game_file(path, old)) {
        const std::string all(old.begin(), old.end());
        size_t at = 0;
        while (at < all.size()) {
            const size_t nl = all.find('\n', at);
            std::string line = all.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
            at = nl == std::string::npos ? all.size() : nl + 1;
            const std::string name = line_name(line);
            for (size_t i = 0; i < lines.size(); ++i)
                if (!name.empty() && name == lines[i].first) {
                    line = done[i] ? std::string() : lines[i].first + " = " + lines[i].second;
                    done[i] = true;
                }
            if (!line.empty() || nl != std::string::npos) text += line + "\n";
        }
    } else {
        text = "# Keys of this game, read by quelon34 and qtool.\n";
    }
    for (size_t i = 0; i < lines.size(); ++i)
        if (!done[i]) text += lines[i].first + " = " + lines[i].second + "\n";
    return write_file_atomic(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

}  // namespace q::tool
