// The whole engine on the headless platform and the deterministic driver, as
// the headless runner builds them, over a small game of the demo's data whose
// first scenario is assembled from a source.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/resources/game_data_file.h"
#include "engine/shell/window_events.h"
#include "frontend/headless/deterministic_driver.h"
#include "frontend/headless/save_folder.h"
#include "platform/fonts/freetype_font_service.h"
#include "platform/headless/headless_boxes.h"
#include "platform/headless/headless_probe.h"
#include "platform/headless/headless_window.h"
#include "platform/headless/virtual_clock.h"
#include "support/run_program.h"
#include "tools/scenario_assembler.h"

namespace q::test {

inline std::filesystem::path demo_install_dir() { return std::filesystem::path(binary_dir()) / "demo" / "install"; }

// A game of the demo's data (pictures and masks too) whose first scenario is
// `scenario`, at `text_speed`, in a fresh folder named after `name`.
inline std::filesystem::path build_headless_game(const std::string& name, const std::string& scenario,
                                                 uint8_t text_speed) {
    namespace fs = std::filesystem;
    const fs::path demo = demo_install_dir();
    fs::path root = fresh_temp_dir(name);
    fs::create_directories(root / "0" / "TXT");
    fs::create_directories(root / "CD");
    const std::string dat = read_text(demo / "0" / "QUELON34.DAT");
    GameDataFile file;
    EXPECT_TRUE(read_game_data_file(reinterpret_cast<const uint8_t*>(dat.data()), dat.size(), file));
    file.settings.text_speed = text_speed;
    std::vector<uint8_t> bytes;
    write_game_data_file(file, bytes);
    std::ofstream(root / "0" / "QUELON34.DAT", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    fs::copy_file(demo / "0" / "QUELON34.MCG", root / "0" / "QUELON34.MCG");
    for (const char* dir : {"MCG", "MSK"}) fs::copy(demo / "0" / dir, root / "0" / dir, fs::copy_options::recursive);
    fs::copy_file(demo / "registry.reg", root / "registry.reg");
    fs::copy_file(demo / "CD" / "QUELON34.ENV", root / "CD" / "QUELON34.ENV");
    tool::AsmResult r = tool::assemble_scenario(scenario, "SEEN0.qs", {});
    EXPECT_TRUE(r.errors.empty()) << (r.errors.empty() ? "" : r.errors[0]);
    std::ofstream(root / "0" / "TXT" / "SEEN0000.TXT", std::ios::binary)
        .write(reinterpret_cast<const char*>(r.bytes.data()), std::streamsize(r.bytes.size()));
    return root;
}

// The headless platform and the engine on it, as the headless runner builds them.
struct HeadlessRig {
    VirtualTime time;
    VirtualGameClock game_clock{time};
    VirtualMainClock main_clock{time};
    HeadlessWindow window{time};
    AnswerQueue answers;
    HeadlessBoxes boxes{answers};
    HeadlessProbe probe;
    DeterministicGameThread thread;
    SaveFolder saves;
    std::unique_ptr<FontService> fonts = make_freetype_font_service();
    std::unique_ptr<Engine> eng = std::make_unique<Engine>();

    explicit HeadlessRig(const std::filesystem::path& root) {
        eng->plat.clock = &game_clock;
        eng->plat.main_clock = &main_clock;
        eng->plat.window = &window;
        eng->plat.boxes = &boxes;
        eng->plat.probe = &probe;
        eng->plat.fonts = fonts.get();
        eng->game_thread = &thread;
        eng->options.game_dir = (root / "0").string() + "/";
        eng->options.registry_file = (root / "registry.reg").string();
        EXPECT_TRUE(saves.prepare((root / "save").string()).ok());
        eng->options.save_root = saves.root();
    }

    // One turn of the deterministic loop, with the window's events handled first.
    void turn(DeterministicLoop& loop) {
        Event ev;
        while (window.poll_event(ev)) handle_event(*eng, ev);
        loop.turn();
    }

    // Runs the loop up to `until_ms` (or, with `while_printing`, until the page
    // is fully shown).
    void run_until(DeterministicLoop& loop, uint32_t until_ms, bool while_printing = false) {
        while (time.now_ms() < until_ms && !eng->shell.ended && (!while_printing || eng->text.msg.stepwise))
            turn(loop);
    }
};

}  // namespace q::test
