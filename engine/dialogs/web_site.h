// The maker's web site: the address the option dialog's version page shows and
// its banner opens. It is a setting (quelon34 --site-url); without one, a game
// that carries its own page at <install root>/site/index.html (the demo does)
// shows that page.
#pragma once
#include <string>
#include <string_view>

namespace q {

// The address to show and open: the setting, else the game's own page as a
// file:// address when the file is there, else empty (no site).
std::string web_site_address(const std::string& setting, const std::string& install_root);

// The address of a local file: file:// and the absolute path, with every byte
// that an address may not hold as it is written %XX.
std::string file_address(std::string_view absolute_path);

// The address as the version page shows it: a web address as it is; a local
// page by its last two path parts ("…/site/index.html"), since the whole path
// of the install folder does not fit the page.
std::string web_site_label(const std::string& address);

// Whether the banner may hand an address to the desktop: a web page (http,
// https) or a local file. Anything else (another program's scheme, a bare
// command) is refused, since the address comes from outside the program.
bool web_address_opens(std::string_view address);

}  // namespace q
