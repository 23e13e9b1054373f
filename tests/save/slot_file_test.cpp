// Slot files: sizes by thumbnail code, names, the load check, thumbnails taken
// from a hand-made frame, and the write through a renamed temporary file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "engine/graphics/graphics_state.h"
#include "engine/save/capture.h"
#include "engine/script/saved_context.h"
#include "engine/save/save_state.h"
#include "engine/save/slot_file.h"
#include "engine/save/thumbnail.h"
#include "engine/script/script_state.h"

namespace q {
namespace {

namespace fs = std::filesystem;

// A slot file is a 4-byte header, width * height * 4 thumbnail bytes and a tail of 43373 bytes
// that starts with the date. For code 2, 160 * 120 * 4 = 76800 puts the date at 76804 and the end
// at 76804 + 43373 = 120177.
TEST(SlotFile, SizesAndDateOffsetsByThumbnailCode) {
    struct Case {
        uint8_t code;
        int width, height;
        uint32_t size, date;
    } cases[] = {
        {1, 320, 240, 350577, 307204}, {2, 160, 120, 120177, 76804}, {3, 80, 60, 62577, 19204},
        {4, 40, 30, 48177, 4804},      {5, 220, 165, 188577, 145204}, {0, 640, 480, 1272177, 1228804},
        {6, 640, 480, 1272177, 1228804}, {255, 640, 480, 1272177, 1228804},
    };
    for (const Case& c : cases) {
        ThumbnailSize t = thumbnail_size(c.code);
        EXPECT_EQ(t.width, c.width) << int(c.code);
        EXPECT_EQ(t.height, c.height) << int(c.code);
        EXPECT_EQ(slot_file_bytes(c.code), c.size) << int(c.code);
        EXPECT_EQ(slot_date_offset(c.code), c.date) << int(c.code);
    }
    EXPECT_EQ(thumbnail_size(6).stored_code, 0) << "other codes are stored as 0";
}

// The size must match exactly: one byte less or more is damaged, and so is the size of another
// code. Code 6 is refused even at 1272177 bytes, although thumbnail_size(6) gives 640x480: the
// fallback to code 0 does not apply to a code being checked.
TEST(SlotFile, CheckAcceptsOnlyTheSizeOfItsCode) {
    struct Case {
        uint8_t code;
        uint64_t size;
        SlotCheck want;
    } cases[] = {
        {1, 350577, SlotCheck::kAccepted},  {2, 120177, SlotCheck::kAccepted},
        {0, 1272177, SlotCheck::kAccepted}, {2, 120176, SlotCheck::kDamaged},
        {2, 350577, SlotCheck::kDamaged},   {6, 1272177, SlotCheck::kDamaged},
        {6, 120177, SlotCheck::kDamaged},   {5, 188578, SlotCheck::kDamaged},
    };
    for (const Case& c : cases) EXPECT_EQ(check_slot(c.code, c.size), c.want) << int(c.code) << " " << c.size;
}

TEST(SlotFile, NamesKeepFourDigitsAndMore) {
    EXPECT_EQ(slot_file_name("DEMO", 12), "DEMO0012.SAV");
    EXPECT_EQ(slot_file_name("DEMO", 12345), "DEMO12345.SAV");
    EXPECT_EQ(slot_file_name("", 0), "0000.SAV");
}

// A frame whose pixels differ everywhere: red and green from the column, blue
// from the row, alpha 0xFF.
std::vector<uint32_t> test_frame() {
    std::vector<uint32_t> f(static_cast<size_t>(kScreenPixels));
    // Each channel wraps at 256: column 100 of row 0 gives red 300 & 0xFF = 44, green 100 and blue
    // 1, so the word is 0xFF2C6401.
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            f[size_t(y * kScreenWidth + x)] = 0xFF000000u | uint32_t((x * 3) & 0xFF) << 16 | uint32_t(x & 0xFF) << 8 |
                                             uint32_t((y * 5 + 1) & 0xFF);
    return f;
}

// Puts four stored bytes, lowest first, back into one word: blue, green, red, top byte. The result
// can be compared directly with a 0xAARRGGBB frame pixel. The width is the thumbnail's, not the
// screen's.
uint32_t pixel_at(const std::vector<uint8_t>& t, int width, int x, int y) {
    size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
    return uint32_t(t[i]) | uint32_t(t[i + 1]) << 8 | uint32_t(t[i + 2]) << 16 | uint32_t(t[i + 3]) << 24;
}

TEST(Thumbnail, BlockAveragesDropTheRemainderAndTheTopByte) {
    // The black frame has 0xFF as its top byte, so the zero top byte in the expected values shows
    // that averaging clears it instead of copying it.
    std::vector<uint32_t> frame(size_t(kScreenPixels), 0xFF000000u);
    // Block (0, 0) of code 1 (2x2): red 255, 255, 255, 254 -> 1019 / 4 = 254
    // (remainder 3 dropped); green 1, 0, 0, 0 -> 0; blue 3, 3, 3, 2 -> 2.
    frame[0] = 0xFFFF0103u;
    frame[1] = 0xFFFF0003u;
    frame[kScreenWidth] = 0xFFFF0003u;
    frame[kScreenWidth + 1] = 0xFFFE0002u;
    // Block (1, 0) of code 1 is columns 2 and 3 of rows 0 and 1 only.
    frame[2] = 0xFF0000FFu;
    frame[4] = 0xFF0000FFu;  // belongs to block (2, 0)
    std::vector<uint8_t> out(thumbnail_size(1).bytes());
    capture_thumbnail(1, frame.data(), out.data());
    EXPECT_EQ(pixel_at(out, 320, 0, 0), 0x00FE0002u);
    // One pixel of blue 255 and three black ones make this block. If column 4 were counted here
    // too, the sum would be 510 and the result 127.
    EXPECT_EQ(pixel_at(out, 320, 1, 0), 0x0000003Fu) << "255 / 4 = 63";
    EXPECT_EQ(pixel_at(out, 320, 2, 0), 0x0000003Fu);
    EXPECT_EQ(pixel_at(out, 320, 319, 239), 0x00000000u);
}

TEST(Thumbnail, EveryBlockCodeAveragesItsOwnSquare) {
    const std::vector<uint32_t> frame = test_frame();
    for (uint8_t code : {1, 2, 3, 4}) {
        // The block's side is 2, 4, 8 or 16 pixels, which maps the frame exactly onto the
        // thumbnail: for code 4, 640 / 16 = 40 and 480 / 16 = 30.
        const int k = 1 << code;
        const ThumbnailSize t = thumbnail_size(code);
        std::vector<uint8_t> out(t.bytes());
        capture_thumbnail(code, frame.data(), out.data());
        for (auto [x, y] : {std::pair{0, 0}, std::pair{t.width - 1, t.height - 1}, std::pair{t.width / 3, t.height / 2}}) {
            uint32_t r = 0, g = 0, b = 0;
            for (int row = y * k; row < y * k + k; ++row)
                for (int col = x * k; col < x * k + k; ++col) {
                    uint32_t p = frame[size_t(row * kScreenWidth + col)];
                    r += (p >> 16) & 0xFF;
                    g += (p >> 8) & 0xFF;
                    b += p & 0xFF;
                }
            // The sums are divided once at the end, per channel. Dividing each pixel first would
            // drop a remainder up to k * k times and give a darker result.
            uint32_t a = uint32_t(k * k);
            EXPECT_EQ(pixel_at(out, t.width, x, y), (r / a) << 16 | (g / a) << 8 | (b / a))
                << "code " << int(code) << " at " << x << "," << y;
        }
    }
}

TEST(Thumbnail, CodeFiveSamplesRowsAndColumnsWhole) {
    const std::vector<uint32_t> frame = test_frame();
    std::vector<uint8_t> out(thumbnail_size(5).bytes());
    capture_thumbnail(5, frame.data(), out.data());
    // Output (x, y) is frame row y * 480 / 165, column x * 640 / 220, alpha kept.
    struct Case {
        // The product comes before the division: 219 * 640 / 220 = 637, while a scale cut to 2
        // first would give column 438. Row 82 * 480 / 165 = 238.54 becomes 238, so the fraction is
        // dropped, not rounded.
        int x, y, col, row;
    } cases[] = {{0, 0, 0, 0}, {1, 1, 2, 2}, {11, 11, 32, 32}, {110, 82, 320, 238}, {219, 164, 637, 477}};
    for (const Case& c : cases)
        EXPECT_EQ(pixel_at(out, 220, c.x, c.y), frame[size_t(c.row * kScreenWidth + c.col)]) << c.x << "," << c.y;
}

TEST(Thumbnail, OtherCodesCopyTheFrameWhole) {
    const std::vector<uint32_t> frame = test_frame();
    std::vector<uint8_t> out(thumbnail_size(0).bytes());
    capture_thumbnail(7, frame.data(), out.data());
    for (auto [x, y] : {std::pair{0, 0}, std::pair{639, 479}, std::pair{321, 17}})
        EXPECT_EQ(pixel_at(out, 640, x, y), frame[size_t(y * kScreenWidth + x)]);
}

TEST(Resume, PositionFollowsWhatIsInterrupted) {
    ScriptState s;
    s.contexts[kMainContext].position = 500;
    s.last_speech_position = 100;
    s.last_text_position = 200;
    s.last_result_position = 300;
    // With the first flag set, 0x01 picks the speech position and 0x00 the text position, even if
    // the last flag is set too. With it clear, 0x00 and the last flag pick the result position.
    // 0x03 and 0x09 fall back to the main context's 500, so the lowest bit alone does not decide.
    struct Case {
        ResumeInput in;
        uint32_t want;
    } cases[] = {
        {{true, 0x01, false}, 100}, {{true, 0x00, false}, 200}, {{true, 0x00, true}, 200},
        {{false, 0x00, true}, 300}, {{false, 0x03, false}, 500}, {{true, 0x09, false}, 500},
    };
    for (const Case& c : cases) EXPECT_EQ(resume_position(s, c.in), c.want);
}

class SlotWrite : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("quelon_slot_" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
        frame_ = test_frame();
        script_ = std::make_unique<ScriptState>();
        ScriptContext& main = script_->contexts[kMainContext];
        main.scenario = 120;
        main.position = 4242;
        main.call_stack[0] = 77;
        // The far ends of the saved ranges are filled, entry 127 here and variable 9999 below, so
        // a copy that stops one short is caught.
        main.call_stack[127] = 0xDEADBEEF;
        main.scenario_stack[0] = {5, 106};
        main.scenario_stack[1] = {9, 8};
        script_->variables[0] = -1;
        script_->variables[9999] = 123456789;
        script_->variables[10000] = 55;  // persistent: not saved
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::vector<uint8_t> read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir_;
    std::vector<uint32_t> frame_;
    std::unique_ptr<ScriptState> script_;
    // Holds the capture between capture_save and write_captured_slot, so one capture can be
    // written more than once. gtest builds a new fixture for each test, so no capture or stop flag
    // carries over.
    SaveState save_;
};

TEST_F(SlotWrite, RecordHoldsTheCaptureAndReadsBack) {
    capture_save(save_, 2, frame_.data(), main_context_state(*script_, 4000));
    const std::string path = (dir_ / "DEMO0001.SAV").string();
    ASSERT_TRUE(write_captured_slot(save_, path, {2026, 12, 18, 21, 5, 9}));
    std::vector<uint8_t> bytes = read(path);
    // A wrong size must end the test here, since the fixed offsets below would read past the end
    // of a shorter file.
    ASSERT_EQ(bytes.size(), 120177u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 3), "SAV");
    EXPECT_EQ(bytes[3], 2);
    // The year takes two bytes, high byte first: 2026 = 0x07EA. The other five parts take one byte
    // each.
    const uint8_t date[7] = {0x07, 0xEA, 12, 18, 21, 5, 9};
    EXPECT_TRUE(std::equal(date, date + 7, bytes.begin() + 76804));
    Result<SlotView> parsed = parse_slot_file(bytes.data(), bytes.size());
    ASSERT_TRUE(parsed) << parsed.message();
    const SlotView& v = *parsed;
    EXPECT_EQ(v.state.scenario, 120);
    EXPECT_EQ(v.state.position, 4000u) << "the resume position, not the context's";
    EXPECT_EQ(v.state.variables[0], -1);
    EXPECT_EQ(v.state.variables[9999], 123456789);
    EXPECT_EQ(v.state.levels[0].call_position, 77u);
    EXPECT_EQ(v.state.levels[127].call_position, 0xDEADBEEFu);
    EXPECT_EQ(v.state.levels[0].scenario, 5);
    EXPECT_EQ(v.state.levels[0].scenario_position, 106u);
    EXPECT_EQ(v.state.levels[1].scenario, 9);
    // The zero range follows 7 date bytes, 6 more bytes and 10000 variables of 4 bytes. It runs
    // from 116817 up to 118897, which leaves 1280 bytes before the end of the file. ASSERT stops
    // at the first wrong byte instead of reporting up to 2080 of them.
    for (size_t i = 76804 + 7 + 6 + 40000; i < 76804 + 7 + 6 + 40000 + 2080; ++i) ASSERT_EQ(bytes[i], 0) << i;
}

TEST_F(SlotWrite, TwoWritesOfOneCaptureDifferOnlyInTheDate) {
    capture_save(save_, 4, frame_.data(), main_context_state(*script_, 10));
    script_->variables[0] = 999;  // a change after the capture is not saved
    const std::string a = (dir_ / "A.SAV").string(), b = (dir_ / "B.SAV").string();
    ASSERT_TRUE(write_captured_slot(save_, a, {2026, 1, 2, 3, 4, 5}));
    ASSERT_TRUE(write_captured_slot(save_, b, {2026, 1, 2, 3, 4, 6}));
    std::vector<uint8_t> x = read(a), y = read(b);
    ASSERT_EQ(x.size(), 48177u);
    ASSERT_EQ(x.size(), y.size());
    std::vector<size_t> differ;
    for (size_t i = 0; i < x.size(); ++i)
        if (x[i] != y[i]) differ.push_back(i);
    // The thumbnail is 40 * 30 * 4 = 4800 bytes and the header 4. The second is byte 6 of the
    // date, after two year bytes, month, day, hour and minute, so 4810 is the one offset that may
    // differ.
    EXPECT_EQ(differ, std::vector<size_t>{4800 + 4 + 6});
    Result<SlotView> parsed = parse_slot_file(x.data(), x.size());
    ASSERT_TRUE(parsed) << parsed.message();
    const SlotView& v = *parsed;
    EXPECT_EQ(v.state.variables[0], -1);
}

TEST_F(SlotWrite, StopBeforeTheRenameLeavesTheOldSlotReadable) {
    const std::string path = (dir_ / "DEMO0002.SAV").string();
    capture_save(save_, 2, frame_.data(), main_context_state(*script_, 1));
    ASSERT_TRUE(write_captured_slot(save_, path, {2026, 1, 1, 0, 0, 0}));
    const std::vector<uint8_t> before = read(path);

    script_->variables[0] = 31337;
    // The new capture has another variable value and another position, so the byte comparison
    // below would notice if the stopped write had touched the slot.
    capture_save(save_, 2, frame_.data(), main_context_state(*script_, 2));
    save_.stop_before_rename = true;
    Status st = write_captured_slot(save_, path, {2026, 1, 1, 0, 0, 1});
    ASSERT_FALSE(st);
    EXPECT_NE(st.message().find("old contents"), std::string::npos) << st.message();
    EXPECT_EQ(read(path), before);
    std::vector<uint8_t> now = read(path);
    Result<SlotView> parsed = parse_slot_file(now.data(), now.size());
    ASSERT_TRUE(parsed) << parsed.message();
    const SlotView& v = *parsed;
    EXPECT_EQ(v.state.variables[0], -1);
    // rfind with start 0 is a prefix test, so what follows .tmp in the name does not matter. A
    // count of 1 also shows that the first, finished write left no temporary file behind.
    int temps = 0;
    for (const auto& e : fs::directory_iterator(dir_))
        if (e.path().filename().string().rfind("DEMO0002.SAV.tmp", 0) == 0) ++temps;
    EXPECT_EQ(temps, 1) << "the interrupted write left its temporary file, not the slot";
}

TEST_F(SlotWrite, AMissingFolderIsReportedAndNothingIsWritten) {
    capture_save(save_, 3, frame_.data(), main_context_state(*script_, 1));
    const std::string path = (dir_ / "nowhere" / "DEMO0001.SAV").string();
    Status st = write_captured_slot(save_, path, {});
    ASSERT_FALSE(st);
    EXPECT_NE(st.message().find("DEMO0001.SAV"), std::string::npos) << st.message();
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(SlotWrite, NothingIsWrittenWithoutACapture) {
    const std::string path = (dir_ / "DEMO0001.SAV").string();
    EXPECT_FALSE(write_captured_slot(save_, path, {}));
    EXPECT_FALSE(fs::exists(path));
}

TEST(SlotParse, ShortOrDamagedFilesAreRefused) {
    // The mark, code 4 and the matching size are enough to be accepted: the zeros elsewhere, the
    // date included, are not refused.
    std::vector<uint8_t> bytes(48177, 0);
    bytes[0] = 'S';
    bytes[1] = 'A';
    bytes[2] = 'V';
    bytes[3] = 4;
    EXPECT_TRUE(parse_slot_file(bytes.data(), bytes.size()));
    bytes[3] = 6;
    EXPECT_EQ(parse_slot_file(bytes.data(), bytes.size()).message(),
              "damaged: the thumbnail size code is not 0-5 or the size does not fit it");
    bytes[3] = 4;
    EXPECT_EQ(parse_slot_file(bytes.data(), bytes.size() - 1).message(),
              "damaged: the thumbnail size code is not 0-5 or the size does not fit it");
    // The code is the fourth byte, so with 3 bytes there is none to look up, and this case has a
    // message of its own.
    EXPECT_EQ(parse_slot_file(bytes.data(), 3).message(), "shorter than its 4-byte header");
}

}  // namespace
}  // namespace q
