/*
 * Checks that a text operand survives the byte-wise XOR with its key: scramble_text writes the
 * stored form with its terminator, scrambled_length finds where that form ends, and
 * descramble_text turns it back into text. The three have to agree on which bytes are keyed,
 * because colour components are stored as they are and may equal the stored terminator.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/text/text_key.h"

namespace q {
namespace {

TEST(TextScrambling, EveryByteAndTheTerminatorAreXoredWithTheKey) {
    std::vector<uint8_t> out;
    ASSERT_TRUE(scramble_text("\x82\xA0" "A", 0x5A, kTextTerminator, out));
    EXPECT_EQ(out, (std::vector<uint8_t>{0x82 ^ 0x5A, 0xA0 ^ 0x5A, 'A' ^ 0x5A, 0x5A}));
    out.clear();
    ASSERT_TRUE(scramble_text("N", 0x5A, kNameTerminator, out));
    EXPECT_EQ(out, (std::vector<uint8_t>{'N' ^ 0x5A, 0x01 ^ 0x5A}));
}

TEST(TextScrambling, ColourComponentsStayAsTheyAreAndRoundTrip) {
    // FF 02, then r (tag 0, 0x5A), g (variable 0x005A), b (tag 0, 0).
    const std::string plain = std::string("a\xFF\x02", 3) + std::string("\x00\x5A\x01\x00\x5A\x00\x00", 7) + "b";
    // With key 0x5A the stored terminator is 0x5A, and with key 0x00 it is 0x00. Both values also
    // occur among the raw components, so a scan that did not step over those seven bytes would end
    // too early. Key 0xA5 has no such clash.
    for (uint8_t key : {uint8_t(0x5A), uint8_t(0x00), uint8_t(0xA5)}) {
        std::vector<uint8_t> stored;
        ASSERT_TRUE(scramble_text(plain, key, kTextTerminator, stored));
        ASSERT_EQ(stored.size(), plain.size() + 1);
        EXPECT_EQ(std::string(stored.begin() + 3, stored.begin() + 10), plain.substr(3, 7)) << "stored unscrambled";
        stored.push_back(0x77);  // what follows the operand
        EXPECT_EQ(scrambled_length(stored.data(), stored.size(), key, kTextTerminator), plain.size() + 1);
        std::string back;
        descramble_text(stored.data(), plain.size() + 1, key, kTextTerminator, back);
        EXPECT_EQ(back, plain);
    }
}

TEST(TextScrambling, MalformedTextIsRefusedAndCutOperandsHaveNoLength) {
    std::vector<uint8_t> out;
    EXPECT_FALSE(scramble_text(std::string("a\0b", 3), 0x5A, kTextTerminator, out));
    EXPECT_FALSE(scramble_text("a\xFF\x01", 0x5A, kNameTerminator, out)) << "a line break ends a name";
    Status cut = scramble_text(std::string("\xFF\x02\x00\x01\x01", 5), 0x5A, kTextTerminator, out);
    EXPECT_FALSE(cut);
    EXPECT_NE(cut.message().find("colour"), std::string::npos);

    const uint8_t k = 0x5A;
    const uint8_t no_end[] = {'a' ^ k, 'b' ^ k};
    // A found length counts the terminator and so is at least 1, which leaves 0 free to mean that
    // no end was found.
    EXPECT_EQ(scrambled_length(no_end, sizeof no_end, k, kTextTerminator), 0u);
    // The second component's tag 0x01 needs two value bytes and just one is left.
    const uint8_t cut_colour[] = {0xFF ^ k, 0x02 ^ k, 0x00, 0x01, 0x01, 0x00};
    EXPECT_EQ(scrambled_length(cut_colour, sizeof cut_colour, k, kTextTerminator), 0u);
    // The 0x00 of a name does not end it; its 0x01 does.
    const uint8_t name[] = {'a' ^ k, 0x00 ^ k, 0x01 ^ k, 0x00 ^ k};
    EXPECT_EQ(scrambled_length(name, sizeof name, k, kNameTerminator), 3u);
    EXPECT_EQ(scrambled_length(name, sizeof name, k, kTextTerminator), 2u);
}

}  // namespace
}  // namespace q
