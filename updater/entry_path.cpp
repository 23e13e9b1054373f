#include "updater/entry_path.h"

#include "common/sjis.h"

namespace q {

const char* path_refusal_reason(PathRefusal refusal) {
    switch (refusal) {
        case PathRefusal::None: return "";
        case PathRefusal::Empty: return "the path names no file";
        case PathRefusal::Absolute: return "the path is absolute";
        case PathRefusal::DriveLetter: return "the path holds a drive letter or a ':'";
        case PathRefusal::ParentComponent: return "the path holds a '..' component";
    }
    return "";
}

namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

// Splits at separators outside double-byte characters.
std::vector<std::string_view> split_components(std::string_view sjis) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i < sjis.size(); ++i) {
        uint8_t b = uint8_t(sjis[i]);
        if (sjis_is_lead(b) && i + 1 < sjis.size()) {
            ++i;
            continue;
        }
        if (is_separator(sjis[i])) {
            parts.push_back(sjis.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(sjis.substr(start));
    return parts;
}

bool has_colon(std::string_view sjis) {
    for (size_t i = 0; i < sjis.size(); ++i) {
        uint8_t b = uint8_t(sjis[i]);
        if (sjis_is_lead(b) && i + 1 < sjis.size()) {
            ++i;
            continue;
        }
        if (sjis[i] == ':') return true;
    }
    return false;
}

}  // namespace

PathRefusal parse_entry_path(std::string_view sjis, std::string& native) {
    native.clear();
    if (!sjis.empty() && is_separator(sjis[0])) return PathRefusal::Absolute;
    if (has_colon(sjis)) return PathRefusal::DriveLetter;
    for (std::string_view part : split_components(sjis)) {
        if (part.empty() || part == ".") continue;
        if (part == "..") return PathRefusal::ParentComponent;
        if (!native.empty()) native += '/';
        native += cp932_to_utf8(part);
    }
    if (native.empty()) return PathRefusal::Empty;
    return PathRefusal::None;
}

std::string backup_name(std::string_view target) {
    size_t cut = target.size();
    for (int chars = 0; chars < 3 && cut > 0; ++chars) {
        --cut;
        while (cut > 0 && (uint8_t(target[cut]) & 0xC0) == 0x80) --cut;  // continuation bytes
    }
    std::string backup = std::string(target.substr(0, cut)) + "BAK";
    // A target that already ends in "BAK" would be its own backup and be deleted.
    if (backup == target) backup += ".BAK";
    return backup;
}

}  // namespace q
