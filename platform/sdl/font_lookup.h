// Finding font files through fontconfig.
#pragma once
#include <string>
#include <string_view>

namespace q {

struct FontFile {
    std::string path;
    int index = 0;       // face index inside the file
    std::string family;  // the family fontconfig matched
};

// The file of the installed face whose family is `family` (case and blanks are
// ignored, any of the face's family names counts). False when no installed face
// has that family: fontconfig's nearest substitute is not taken.
bool find_font_file(std::string_view family, FontFile& out);

// A face for Japanese interface text: IPAGothic when installed, else another of the
// usual Japanese Gothic faces, else any face fontconfig knows to cover Japanese.
bool find_japanese_ui_font(FontFile& out);

// Releases fontconfig's configuration, which lives from the first look-up to the
// end of the process otherwise. Call once at the very end, after the last look-up.
void release_font_lookup();

}  // namespace q
