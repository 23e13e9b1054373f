// qtool keys detect: the key tables and the text key recovered from a game's
// files alone, written into its key file beside the lines already there.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/sound/sound_keys.h"
#include "engine/text/text_key.h"
#include "support/run_program.h"
#include "tools/commands.h"
#include "tools/sound_key_detect.h"

namespace q::tool {
namespace {

namespace fs = std::filesystem;

int run_keys(std::vector<std::string> args) {
    args.insert(args.begin(), "keys");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return cmd_keys(int(argv.size()), argv.data());
}

void put_le(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// A sine as a game sound file scrambled with `key`; `lead` frames of silence first.
void write_sound(const fs::path& file, const std::array<uint8_t, 256>& key, int bits, int channels, uint32_t lead) {
    std::vector<uint8_t> data;
    for (uint32_t i = 0; i < 22050; ++i) {
        const double v = i < lead ? 0.0 : 0.3 * std::sin(2 * M_PI * 440.0 * i / 22050.0);
        for (int c = 0; c < channels; ++c) {
            if (bits == 8) data.push_back(uint8_t(128 + std::lround(v * 127)));
            else put_le(data, uint16_t(int16_t(std::lround(v * 32767))), 2);
        }
    }
    scramble_sound_data(data, key);
    const uint32_t align = uint32_t(channels * bits / 8);
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    put_le(out, uint32_t(36 + data.size()), 4);
    for (char c : std::string("WAVEfmt ")) out.push_back(uint8_t(c));
    put_le(out, 16, 4);
    put_le(out, 1, 2);
    put_le(out, uint32_t(channels), 2);
    put_le(out, 22050, 4);
    put_le(out, 22050 * align, 4);
    put_le(out, align, 2);
    put_le(out, uint32_t(bits), 2);
    for (char c : std::string("data")) out.push_back(uint8_t(c));
    put_le(out, uint32_t(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
}

std::array<uint8_t, 256> table(uint32_t seed) {
    std::array<uint8_t, 256> t{};
    for (auto& b : t) b = uint8_t((seed = seed * 1103515245u + 12345u) >> 16);
    return t;
}

TEST(KeysDetect, RecoversTheDemosTablesAndTextKeyFromTheInstalledDemoAlone) {
    const fs::path demo = fs::path(test::binary_dir()) / "demo" / "install";
    ASSERT_TRUE(fs::exists(demo / "CD" / "BGM" / "SNOW.BGM")) << "build the demo target first";
    const fs::path root = test::fresh_temp_dir("keys-demo");
    fs::copy(demo, root, fs::copy_options::recursive);
    ASSERT_EQ(run_keys({"detect", "--write", (root / "0").string()}), 0);
    SoundKeys got{};
    ASSERT_TRUE(read_sound_keys_file((root / "0" / kKeyFileName).string(), got));
    const SoundKeys want = default_sound_keys();
    EXPECT_EQ(got.effect, want.effect);
    EXPECT_EQ(got.voice, want.voice);
    EXPECT_EQ(got.bgm, want.bgm);
    uint8_t text = 0;
    ASSERT_TRUE(read_text_key_file((root / "0" / kKeyFileName).string(), text));
    EXPECT_EQ(text, kDefaultTextKey);
    fs::remove_all(root);
}

TEST(KeysDetect, OtherTablesOfEveryFormatAreFoundAndTheKeyFileKeepsItsOtherLines) {
    const fs::path root = test::fresh_temp_dir("keys-own");
    const fs::path game = root / "0";
    const auto effect = table(1), voice = table(2), bgm = table(3);
    write_sound(game / "MSE" / "A.MSE", effect, 16, 2, 2000);
    write_sound(game / "MSE" / "B.MSE", effect, 8, 1, 0);  // starts loud: no help, and no harm
    write_sound(game / "MSE" / "C.MSE", effect, 8, 1, 600);
    write_sound(root / "CD" / "KOE" / "V.KOE", voice, 16, 1, 300);
    write_sound(root / "CD" / "BGM" / "M.BGM", bgm, 16, 2, 100);
    std::ofstream(game / kKeyFileName) << "# mine\nvoice = 00\nsomething = else\n";
    EXPECT_EQ(run_keys({"detect", "--write", game.string()}), 1) << "no scenario files: the text key is missing";
    SoundKeys got{};
    ASSERT_TRUE(read_sound_keys_file((game / kKeyFileName).string(), got));
    EXPECT_EQ(got.effect, effect);
    EXPECT_EQ(got.voice, voice);
    EXPECT_EQ(got.bgm, bgm);
    const std::string text = test::read_text(game / kKeyFileName);
    EXPECT_EQ(text.rfind("# mine\nvoice = ", 0), 0u) << text;
    EXPECT_NE(text.find("\nsomething = else\n"), std::string::npos) << text;
    fs::remove_all(root);
}

TEST(KeysDetect, FilesThatNeverStartSilentGiveNoTable) {
    std::vector<SoundSample> files(2);
    const auto key = table(9);
    double phase = 0;
    for (SoundSample& f : files) {
        f.format = WaveFormat{1, 1, 22050, 44100, 2, 16};
        phase += 1.0;
        for (int i = 0; i < 4000; ++i) {
            const int16_t v = int16_t(8000 + 4000 * std::sin(i * 0.05 + phase));  // never silent
            f.data.push_back(uint8_t(v) ^ key[f.data.size() & 0xFF]);
            f.data.push_back(uint8_t(v >> 8) ^ key[f.data.size() & 0xFF]);
        }
    }
    SoundKeyGuess g = detect_sound_key(files);
    EXPECT_FALSE(g.found) << g.roughness << " against " << g.noise_roughness;
    EXPECT_EQ(g.files, 2u);
}

}  // namespace
}  // namespace q::tool
