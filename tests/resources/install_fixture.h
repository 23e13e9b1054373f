// An installed game in a temporary folder, and an engine pointed at it:
//   <root>/G/0/QUELON34.DAT    disc 0 (and further discs on request)
//   <root>/G/registry.reg      the installer's registry entries
//   <root>/CD/                 the disc
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "common/registry_store.h"
#include "common/sjis.h"
#include "common/temp_dir.h"
#include "engine/resources/game_data_file.h"
#include "resources/game_data_fixture.h"
#include "support/fake_platform.h"

namespace q::test {

constexpr const char* kTestProduct = "TestGame";
constexpr const char* kTestKey = "HKEY_CURRENT_USER\\Software\\Studio Quelon\\TestGame";

// A system image with no pixels (type 6): enough for start-up and disc changes.
constexpr char kEmptySystemImage[16] = {'M', 'C', 'G', 6, 0x02, char(0x80), 0x01, char(0xE0), 0, 0, 0, 0, 0, 0, 0, 0};

class InstallFixture {
public:
    InstallFixture() {
        te.eng->plat.boxes = &boxes;
        write_disc(0, "Disc Zero", false);
        install_root = dir / "G/";
        cd = dir / "CD/";
        dir.mkdir("CD");
        registry.set_string(kTestKey, "CDPath", cd);
        registry.set_dword(kTestKey, "Install KOE", 0);
        save_registry();
        te.eng->options.registry_file = dir / "G/registry.reg";
        te.eng->options.game_dir = dir / "G/0";
    }

    // A game data file for disc N with the given window title (UTF-8).
    void write_disc(int disc, const std::string& title, bool voices) {
        GameDataFile f = golden_sections();
        f.window_title = utf8_to_cp932_lossy(title);
        f.product_key = kTestProduct;
        f.text.has_voices = voices ? 1 : 0;
        std::vector<uint8_t> bytes;
        write_game_data_file(f, bytes);
        dir.write("G/" + std::to_string(disc) + "/QUELON34.DAT", std::string(bytes.begin(), bytes.end()));
        dir.write("G/" + std::to_string(disc) + "/QUELON34.MCG", std::string(kEmptySystemImage, sizeof kEmptySystemImage));
    }

    void save_registry() { ASSERT_TRUE(registry.save(dir / "G/registry.reg")); }

    Engine& eng() { return *te.eng; }

    TempDir dir;
    TestEngine te;
    RecordingBoxes boxes;
    RegistryStore registry;
    std::string install_root, cd;
};

}  // namespace q::test
