// A save in each scene of the demo, loaded from the title, shows the scene of
// its thumbnail again and plays its music: the load screen draws the scene
// from the story's variables under its cover (SEEN0903), since a load clears
// the scene layers and closes the sound channels.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "common/png_io.h"
#include "support/demo_game.h"
#include "support/run_program.h"

namespace q {
namespace {

namespace fs = std::filesystem;

// Play to the hub's menu, then into the story, paging on.
constexpr const char* kToTheStory =
    "500 click 320 300\n"    // the opening movie ends
    "3000 click 320 208\n"   // はじめから
    "5000 key Enter\n"
    "7000 key Enter\n"
    "9000 key Enter\n"
    "11000 click 320 300\n"  // the menu's movie ends
    "11500 move 20 20\n"     // off the choice bars
    "13000 click 320 160\n"  // 短い物語
    "17000 key Enter\n"
    "20000 key Enter\n"
    "23000 key Enter\n"
    "26000 key Enter\n"
    "29000 key Enter\n";

struct Scene {
    const char* name;
    std::string events;  // up to the save
    int save_ms;         // ｾｰﾌﾞ while the page's text is being revealed (or at a choice)
    bool music;
};

std::string until(const std::string& events, int ms) {
    std::string out, line;
    std::istringstream in(events);
    while (std::getline(in, line))
        if (std::stoi(line) < ms) out += line + "\n";
    return out;
}

test::ProgramResult headless(const fs::path& events, int until_ms, const fs::path& saves,
                             std::vector<std::string> more) {
    test::ProgramRun run;
    run.program = test::program_path("quelon34");
    run.args = {"--headless", "--game", test::demo_disc0().string(), "--registry",
                (test::demo_disc0() / "../registry.reg").string(), "--events", events.string(), "--until",
                std::to_string(until_ms), "--save-dir", saves.string()};
    run.args.insert(run.args.end(), more.begin(), more.end());
    return test::run_program(run);
}

// The sound's level over its last second (16-bit stereo samples after "data").
double tail_rms(const fs::path& wav) {
    const std::string bytes = test::read_text(wav);
    const size_t data = bytes.find("data");
    if (data == std::string::npos) return 0;
    const size_t first = data + 8, count = (bytes.size() - first) / 2, from = count > 88200 ? count - 88200 : 0;
    double sum = 0;
    for (size_t i = from; i < count; ++i) {
        const int16_t s = int16_t(uint8_t(bytes[first + 2 * i]) | (uint8_t(bytes[first + 2 * i + 1]) << 8));
        sum += double(s) * s;
    }
    return count > from ? std::sqrt(sum / double(count - from)) : 0;
}

TEST(DemoLoads, EachSceneComesBackAsItsThumbnailShowsWithItsMusic) {
    const std::string park = until(kToTheStory, 31000) + "31000 click 320 215\n";
    const std::string home = until(kToTheStory, 31000) + "31000 click 320 250\n";
    const Scene scenes[] = {
        {"the hub's menu", kToTheStory, 12500, false},
        {"the room", kToTheStory, 18000, true},
        {"Yuki in the room", kToTheStory, 21000, true},
        {"both in the room", kToTheStory, 24200, true},
        {"the story's choice", kToTheStory, 30500, true},
        {"the park", park, 33600, true},
        {"home", home, 34400, true},
    };
    const fs::path root = test::fresh_temp_dir("demoloads");
    for (const Scene& s : scenes) {
        SCOPED_TRACE(s.name);
        const fs::path saves = root / "saves";
        fs::remove_all(saves);
        std::ofstream(root / "save.txt") << until(s.events, s.save_ms) << s.save_ms << " menu 15\n"
                                         << s.save_ms + 1000 << " click 160 148\n";  // slot 1
        ASSERT_EQ(headless(root / "save.txt", s.save_ms + 3000, saves, {}).status, 0);
        std::ofstream(root / "load.txt") << "500 click 320 300\n3000 click 320 240\n4500 click 160 148\n";
        const fs::path shot = root / "after.png", dump = root / "after.json", audio = root / "after.wav";
        test::ProgramResult loaded = headless(root / "load.txt", 9000, saves,
                                              {"--screenshot", "9000:" + shot.string(), "--dump", dump.string(),
                                               "--audio", audio.string()});
        ASSERT_EQ(loaded.status, 0) << loaded.err;

        test::ProgramRun thumb;
        thumb.program = test::program_path("qtool");
        thumb.args = {"save", "dump", (saves / "0/DEMO0001.SAV").string(), "--game", test::demo_disc0().string(),
                      "--thumbnail", (root / "thumb.png").string()};
        ASSERT_EQ(test::run_program(thumb).status, 0);
        int tw = 0, th = 0, sw = 0, sh = 0;
        std::vector<uint8_t> t, p;
        ASSERT_TRUE(read_png_rgba((root / "thumb.png").string(), tw, th, t));
        ASSERT_TRUE(read_png_rgba(shot.string(), sw, sh, p));
        ASSERT_EQ(sw, tw * 4);
        // The scene above the message window: its text was half revealed when saved.
        long worst = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < tw; ++x)
                for (size_t c = 0; c < 3; ++c) {
                    long sum = 0;
                    for (int j = 0; j < 4; ++j)
                        for (int i = 0; i < 4; ++i) sum += p[(size_t(y * 4 + j) * size_t(sw) + size_t(x * 4 + i)) * 4 + c];
                    worst = std::max(worst, std::labs(sum / 16 - t[(size_t(y) * size_t(tw) + size_t(x)) * 4 + c]));
                }
        EXPECT_LE(worst, 1) << "the loaded scene is not the one saved";

        nlohmann::json d = nlohmann::json::parse(test::read_text(dump));
        EXPECT_EQ(d["save"]["restores"], 1);
        EXPECT_EQ(d["channels"][18]["playing"], s.music);
        if (s.music) {
            EXPECT_EQ(d["channels"][18]["file"], "SNOW.BGM");
            EXPECT_GT(tail_rms(audio), 300.0) << "the music is not heard after the load";
        } else {
            EXPECT_LT(tail_rms(audio), 50.0);
        }
    }
    fs::remove_all(root);
}

}  // namespace
}  // namespace q
