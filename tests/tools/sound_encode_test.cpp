// qtool sound encode: a header claiming what no device plays is refused with
// the file and the reason, and an output name that is not a file (a pipe here;
// /dev/null as root) is refused and left as it is.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/run_program.h"

namespace q {
namespace {

namespace fs = std::filesystem;

void put16(std::string& s, uint32_t v) { s += char(v & 0xFF), s += char((v >> 8) & 0xFF); }
void put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xFF);
}

// 8-bit mono PCM of `rate` with 64 bytes of data.
std::string wave(uint32_t rate) {
    std::string s = "RIFF";
    put32(s, 4 + 24 + 8 + 64);
    s += "WAVEfmt ";
    put32(s, 16);
    put16(s, 1), put16(s, 1), put32(s, rate), put32(s, rate), put16(s, 1), put16(s, 8);
    s += "data";
    put32(s, 64);
    s.append(64, char(0x80));
    return s;
}

struct SoundEncode : ::testing::Test {
    fs::path dir = test::fresh_temp_dir("encode");
    void TearDown() override { fs::remove_all(dir); }
    test::ProgramResult encode(const std::string& wav_bytes, const fs::path& out) {
        std::ofstream(dir / "in.wav", std::ios::binary) << wav_bytes;
        test::ProgramRun run;
        run.program = test::program_path("qtool");
        run.args = {"sound", "encode", (dir / "in.wav").string(), "--group", "effect", "-o", out.string()};
        return test::run_program(run);
    }
};

TEST_F(SoundEncode, ARateNoDevicePlaysIsRefusedWithTheFileAndTheRate) {
    test::ProgramResult r = encode(wave(500000000), dir / "out.MSE");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("in.wav: its sample rate 500000000 Hz is outside"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "out.MSE"));
    EXPECT_EQ(encode(wave(22050), dir / "out.MSE").status, 0);
    EXPECT_EQ(fs::file_size(dir / "out.MSE"), wave(22050).size());
}

TEST_F(SoundEncode, AnOutputThatIsNoFileIsLeftAsItIs) {
    const fs::path pipe = dir / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    test::ProgramResult r = encode(wave(22050), pipe);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("pipe: is not a regular file"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_fifo(pipe)) << "the pipe was replaced";
}

}  // namespace
}  // namespace q
