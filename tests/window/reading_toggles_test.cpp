// The text stream's and self-voicing's toggles in the real window: the menu
// strip's ﾃｷｽﾄ and 読上 items, clicked, and the V key switch them, their labels
// say the state, the voice says so when it turns on or off, and the choice is
// remembered in the engine's own settings file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "window/rig/window_rig.h"

namespace q {
namespace {

using rig::Json;

std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string item_text(const Json& d, int id) {
    for (const Json& item : d["menu"])
        if (item["id"] == id) return item["text"];
    return "(none)";
}

TEST(SdlReading, TheStripsTogglesAndTheVKeySwitchAndSayIt) {
    const std::string log = (std::filesystem::temp_directory_path() / ("reading-toggles-" + std::to_string(::getpid()) + ".txt")).string();
    // A socket that does not exist: libspeechd then spawns no speech-dispatcher
    // that would outlive the test, and the engine says once that it cannot speak.
    rig::WindowRig w({.engine_args = {"--speech-log", log},
                      .env = {{"SPEECHD_ADDRESS", "unix_socket:/nonexistent/quelon-tests-no-speech-dispatcher.sock"}}});
    QUELON_START_RIG(w);
    ASSERT_TRUE(w.wait_until([](const Json& d) { return item_text(d, 31) == "[読上](&V)"; }))
        << "--speech-log turns the voice on";

    ASSERT_TRUE(w.click_menu(31));
    ASSERT_TRUE(w.wait_until([](const Json& d) { return item_text(d, 31) == "読上(&V)"; })) << w.engine_log();
    w.key("v");
    ASSERT_TRUE(w.wait_until([](const Json& d) { return item_text(d, 31) == "[読上](&V)"; })) << "V turns it on again";
    ASSERT_TRUE(rig::WindowRig::poll([&] { return read_file(log).find("オンにしました\n読み上げをオフにしました\n読み上げをオンにしました") != std::string::npos; }))
        << read_file(log);

    ASSERT_TRUE(w.click_menu(30));
    ASSERT_TRUE(w.wait_until([](const Json& d) { return item_text(d, 30) == "[ﾃｷｽﾄ](&C)"; }));
    const std::string conf = read_file(w.out_dir() / "config/quelon34/reading.conf");
    EXPECT_NE(conf.find("stream = on"), std::string::npos) << conf;
    EXPECT_NE(conf.find("outputs = clipboard"), std::string::npos) << "the stream with no output takes the clipboard";
    EXPECT_TRUE(w.answers_within(1000));
    EXPECT_TRUE(w.wait_idle(0.02));
    std::filesystem::remove(log);
}

}  // namespace
}  // namespace q
