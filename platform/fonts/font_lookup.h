// Face lookup through fontconfig: which installed file serves a face name, with
// the Windows face names mapped to installed Japanese families, and the list of
// installed Japanese families. Names are UTF-8 here.
#pragma once
#include <string>
#include <string_view>
#include <vector>

struct _FcConfig;

namespace q {

// One installed face (a file, or one face of a collection).
struct FaceFile {
    std::string path;
    int index = 0;
    std::string family;  // the name to show: the Japanese one when the face has one
    bool fixed_pitch = false;
    bool bold = false;
};

enum class FaceMatch {
    Installed,  // the name is an installed Japanese family
    Alias,      // a Windows face name, served by its stand-in
    Fallback,   // no such Japanese family: some other Japanese face
};

struct InstalledFamily {
    std::string name;  // the name to show
    bool outline = false;
    bool fixed_pitch = false;
};

class FontLookup {
public:
    // Reads the system's font configuration and its list of faces once.
    FontLookup();
    ~FontLookup();
    FontLookup(const FontLookup&) = delete;
    FontLookup& operator=(const FontLookup&) = delete;

    // False when fontconfig could not be set up (then nothing resolves).
    bool ready() const { return config_ != nullptr; }

    // The face that serves `name` at `weight` (100-900): an installed family of
    // that name that covers Japanese, else the stand-in of a Windows face name,
    // else any installed Japanese face. False when no Japanese face is installed.
    bool resolve(std::string_view name, int weight, FaceFile& out, FaceMatch& match) const;

    // True when some installed family (Japanese or not) has this name.
    bool has_family(std::string_view name) const;

    // Every installed family that covers Japanese, each once.
    void japanese_families(std::vector<InstalledFamily>& out) const;

    // A face for Japanese interface text (menus, dialogs): IPAGothic when
    // installed, else another of the usual Japanese Gothic faces, else any
    // Japanese face. False when no Japanese face is installed.
    bool interface_face(FaceFile& out) const;

private:
    struct Face {
        std::string path;
        int index = 0;
        std::vector<std::string> names;  // normalised family names
        std::string shown;               // the name to show
        int weight = 0;                  // fontconfig's scale
        bool roman = true;
        bool outline = false;
        bool fixed_pitch = false;
        bool japanese = false;
    };

    void read_faces();
    // The best style among the usable faces of a family; null when none.
    const Face* best_face(std::string_view normalised, int fc_weight) const;
    const Face* fallback_face(int fc_weight) const;
    static void fill(const Face& face, FaceFile& out);

    _FcConfig* config_ = nullptr;
    std::vector<Face> faces_;
};

}  // namespace q
