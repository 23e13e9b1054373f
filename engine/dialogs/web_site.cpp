/*
 * Chooses the web site address, shortens it for display and decides whether it may be opened. A
 * non-empty setting wins; otherwise the install folder's own page becomes a file address. The
 * functions share no state, and the label and the opening test both work on the finished address.
 */
#include "engine/dialogs/web_site.h"

#include "common/file_access.h"
#include "common/native_paths.h"

namespace q {
namespace {

// Only s is folded to lower case, so prefix must be given in lower case.
bool starts_with_nocase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool kept_in_address(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
           c == '_' || c == '.' || c == '~';
}

}  // namespace

std::string file_address(std::string_view absolute_path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "file://";
    // Unsigned, so that bytes from 0x80 up still give table indexes 0 to 15: a space becomes %20,
    // the byte E3 becomes %E3.
    for (unsigned char c : absolute_path) {
        if (kept_in_address(c)) {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string web_site_address(const std::string& setting, const std::string& install_root) {
    if (!setting.empty()) return setting;
    if (install_root.empty()) return {};
    std::string page = absolute_normal_path(install_root + "/site/index.html");
    if (!game_file_size(page)) return {};
    return file_address(page);
}

std::string web_site_label(const std::string& address) {
    if (!starts_with_nocase(address, "file://")) return address;
    size_t last = address.rfind('/');
    size_t before = last == std::string::npos || last == 0 ? std::string::npos : address.rfind('/', last - 1);
    // Positions 5 and 6 are the slashes of the scheme, so a page directly under the root has no
    // folder part to show and is returned whole.
    if (before == std::string::npos || before < 7) return address;
    return "\u2026" + address.substr(before);
}

bool web_address_opens(std::string_view address) {
    for (unsigned char c : address)
        if (c <= ' ' || c == 0x7F) return false;  // no spaces or control characters, as an address has none
    return starts_with_nocase(address, "https://") || starts_with_nocase(address, "http://") ||
           starts_with_nocase(address, "file:///");
}

}  // namespace q
