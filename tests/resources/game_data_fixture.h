// Game data files for tests: one built byte by byte in file order with a
// distinct value in every field, and helpers to change single fields.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/game_data_file.h"

namespace q::test {

class FileBuilder {
public:
    void u8(uint8_t v) { bytes.push_back(v); }
    void u16(uint16_t v) { u8(uint8_t(v >> 8)); u8(uint8_t(v)); }
    void u32(uint32_t v) { u16(uint16_t(v >> 16)); u16(uint16_t(v)); }
    void str(std::string_view s) { bytes.insert(bytes.end(), s.begin(), s.end()); u8(0); }
    std::vector<uint8_t> bytes;
};

inline std::string numbered(const char* prefix, int i) { return prefix + std::to_string(i); }

// Layout number k (offset 1 + 2k) of the golden file.
inline uint16_t golden_layout_word(size_t k) { return uint16_t(1000 + 2 * k); }
// Snow value j (0-17, file order) of system-independent record i.
inline uint16_t golden_snow_word(int i, int j) { return uint16_t(i * 100 + j); }

// Every section in file order; see the expectations in game_data_test.cpp.
inline std::vector<uint8_t> golden_file() {
    FileBuilder f;
    f.bytes = {'X', 'Y', 'Z'};
    f.u8(0x11);
    f.str("Title\\SOne");
    f.str("Short");
    f.str("Key\\\\Name");
    for (uint8_t v : {0x21}) f.u8(v);
    f.u16(0x2223);
    for (uint8_t v : {1, 1, 2, 30, 40, 10, 20, 30, 60}) f.u8(v);
    f.str("Font");
    for (uint8_t v : {3, 24, 20, 1, 1, 1}) f.u8(v);
    f.u16(0x20);
    f.u16(7);
    f.str("BLACK");
    f.u8(5);
    for (int i = 0; i < 10; ++i) f.u16(uint16_t(100 + i));
    f.str("SAVE");
    f.u8(2);
    for (size_t k = 0; k < 102; ++k) f.u16(golden_layout_word(k));
    f.str("HOV");
    f.str("SEL");
    for (int i = 0; i < 52; ++i) {
        f.str(numbered("N", i));
        for (int c = 0; c < 3; ++c) f.u8(uint8_t(i + c));
    }
    for (int i = 0; i < 52; ++i) {
        f.str(numbered("S", i));
        for (int c = 3; c < 6; ++c) f.u8(uint8_t(i + c));
    }
    for (int i = 0; i < 100; ++i) {
        f.u8(uint8_t(i % 5));
        if (i % 5 == 4) f.str(numbered("M", i));
        f.u32(uint32_t(1000 + i));
        f.u8(uint8_t(i));
    }
    f.u8(1);
    f.u8(0);
    for (int i = 0; i < 100; ++i) {
        for (int k = 0; k < 3; ++k) f.str(numbered("F", i) + "_" + std::to_string(k));
        for (int j = 0; j < 18; ++j) f.u16(golden_snow_word(i, j));
        for (int k = 0; k < 3; ++k) {
            f.u8(k == 1 ? 1 : 0);
            f.u16(uint16_t(90 + k));
        }
        for (int k = 0; k < 3; ++k) f.u16(uint16_t(33 + k));
    }
    for (int i = 0; i < 100; ++i) {
        f.str(numbered("B", i));
        f.u32(uint32_t(5000 + i));
    }
    return f.bytes;
}

// The golden file's sections, for tests that change one field and write it back.
inline GameDataFile golden_sections() {
    std::vector<uint8_t> bytes = golden_file();
    GameDataFile f;
    (void)read_game_data_file(bytes.data(), bytes.size(), f);
    return f;
}

}  // namespace q::test
