/*
 * Feeds operand bytes to the decoders and checks the value, the bytes consumed and the stopped
 * flag. The decoders work on the context the selector names and share its buffer, length and
 * position. A tagged operand starts with one byte, 0 for an immediate and anything else for a
 * two-byte variable index, high byte first; raw forms have no tag. A read that does not fit yields
 * 0 and stops the context, and later reads then yield 0 as well.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "engine/script/operands.h"
#include "support/fake_platform.h"

namespace q {
namespace {

// One operand and what reading it must give. Results are compared as uint32_t, so a variable
// holding -1 reads as 0xFFFFFFFF in the dword form; consumed counts the tag byte too.
struct FormCase {
    const char* what;
    std::vector<uint8_t> bytes;
    std::function<uint32_t(Engine&)> read;
    uint32_t expected;
    uint32_t consumed;
};

// Variables the cases refer to.
void set_variables(Engine& eng) {
    // The values make cutting visible: 0x1234 leaves 0x34 as a byte, and 0x12345678 below leaves
    // 0x5678 as a word.
    eng.script.variables[5] = 0x1234;
    eng.script.variables[6] = 5;
    eng.script.variables[7] = 0;
    eng.script.variables[8] = 90;
    eng.script.variables[9] = -1;
    eng.script.variables[10] = 0x12345678;
    eng.script.variables[11] = INT32_MIN;
    // The highest index that holds a value: the script bytes 0x75 0x2F make 0x752F, which is
    // 29999.
    eng.script.variables[29999] = 77;
}

TEST(OperandDecoders, EachFormYieldsItsValueAndConsumesItsBytes) {
    // One-based forms subtract 1 from a variable's value but not from an immediate, and the result
    // is then cut: 0 - 1 leaves 255 as a byte and 0xFFFF as a word. Hundredths likewise multiply
    // only a variable's value, so 90 becomes 9000 from a variable and stays 90 as an immediate.
    const FormCase cases[] = {
        {"byte immediate", {0x00, 0x05}, read_byte, 5, 2},
        {"byte from variable: low 8 bits", {0x01, 0x00, 0x05}, read_byte, 0x34, 3},
        {"byte, any non-zero tag is a variable", {0x80, 0x00, 0x05}, read_byte, 0x34, 3},
        {"one-based byte immediate unchanged", {0x00, 0x05}, read_byte_one, 5, 2},
        {"one-based byte from variable 5 -> 4", {0x01, 0x00, 0x06}, read_byte_one, 4, 3},
        {"one-based byte from variable 0 -> 255", {0x01, 0x00, 0x07}, read_byte_one, 255, 3},
        {"word immediate big-endian", {0x00, 0x12, 0x34}, read_word, 0x1234, 3},
        {"word from variable: low 16 bits", {0x01, 0x00, 0x0A}, read_word, 0x5678, 3},
        {"one-based word from variable 0 -> 0xFFFF", {0x01, 0x00, 0x07}, read_word_one, 0xFFFF, 3},
        {"one-based word immediate unchanged", {0x00, 0x00, 0x03}, read_word_one, 3, 3},
        // The smallest 32-bit value minus one wraps (the sanitizer build stops at an overflow).
        {"one-based byte from variable -2^31 -> 255", {0x01, 0x00, 0x0B}, read_byte_one, 0xFF, 3},
        {"one-based word from variable -2^31 -> 0xFFFF", {0x01, 0x00, 0x0B}, read_word_one, 0xFFFF, 3},
        {"dword immediate big-endian", {0x00, 0xDE, 0xAD, 0xBE, 0xEF}, read_dword, 0xDEADBEEF, 5},
        {"dword from variable", {0x01, 0x00, 0x09}, read_dword, 0xFFFFFFFF, 3},
        {"hundredths immediate unchanged", {0x00, 0x00, 0x00, 0x00, 90}, read_hundredths, 90, 5},
        {"hundredths from variable times 100", {0x01, 0x00, 0x08}, read_hundredths, 9000, 3},
        {"hundredths wraps at 32 bits", {0x01, 0x00, 0x0A}, read_hundredths, 0x12345678u * 100u, 3},
        {"variable 29999 is the last one", {0x01, 0x75, 0x2F}, read_dword, 77, 3},
        {"variable 30000 reads 0", {0x01, 0x75, 0x30}, read_dword, 0, 3},
        {"variable 65535 reads 0", {0x01, 0xFF, 0xFF}, read_dword, 0, 3},
        {"raw u8", {0xAB}, read_raw8, 0xAB, 1},
        {"raw u16", {0xAB, 0xCD}, read_raw16, 0xABCD, 2},
        {"raw u32", {0x01, 0x02, 0x03, 0x04}, read_raw32, 0x01020304, 4},
    };
    for (const FormCase& fc : cases) {
        // Position and stopped flag persist in the context, so a shared engine would carry one
        // case into the next.
        test::TestEngine t;
        set_variables(*t.eng);
        std::vector<uint8_t> script = fc.bytes;
        script.push_back(0xEE);  // a byte after the operand that must not be read
        t.load_main(script);
        EXPECT_EQ(fc.read(*t.eng), fc.expected) << fc.what;
        EXPECT_EQ(t.eng->script.contexts[0].position, fc.consumed) << fc.what;
        EXPECT_FALSE(t.eng->script.contexts[0].stopped) << fc.what;
    }
}

TEST(OperandDecoders, ReadFromTheContextTheSelectorNames) {
    test::TestEngine t;
    t.load_main({0x00, 0x11});
    ScriptContext& sec = t.eng->script.contexts[kSecondaryContext];
    sec.buffer = {0x00, 0x22};
    sec.length = 2;
    // Both contexts hold a readable byte operand, so a decoder that ignored the selector would
    // return 0x11 and move the main position.
    t.eng->script.selector = kSecondaryContext;
    EXPECT_EQ(read_byte(*t.eng), 0x22);
    EXPECT_EQ(sec.position, 2u);
    EXPECT_EQ(t.eng->script.contexts[kMainContext].position, 0u);
}

std::vector<uint8_t> string_operand(size_t length) {
    std::vector<uint8_t> s(length, 'a');
    for (size_t i = 0; i < length; ++i) s[i] = uint8_t('a' + i % 26);
    s.push_back(0);
    s.push_back(0x99);  // the next command's first byte
    return s;
}

TEST(OperandDecoders, StringsAreCutAt127BytesAndThePositionPassesTheTerminator) {
    // 126, 127 and 128 straddle the cut; 0 is a lone terminator, and 400 has a long tail that must
    // be skipped.
    for (size_t length : {size_t(0), size_t(1), size_t(126), size_t(127), size_t(128), size_t(400)}) {
        test::TestEngine t;
        std::vector<uint8_t> script = string_operand(length);
        t.load_main(script);
        // The filler overwrites any zero already in the buffer, so strlen is right only if
        // read_string writes its own terminator.
        t.eng->script.scratch.fill('#');
        const char* s = read_string(*t.eng);
        size_t kept = length < 127 ? length : 127;
        EXPECT_EQ(std::strlen(s), kept) << length;
        EXPECT_EQ(std::string(s), std::string(script.begin(), script.begin() + long(kept))) << length;
        // The whole operand is consumed even when it is cut: 400 characters keep 127 but move the
        // position to 401, the byte after the terminator.
        EXPECT_EQ(t.eng->script.contexts[0].position, length + 1) << length;
        EXPECT_FALSE(t.eng->script.contexts[0].stopped);
    }
}

TEST(OperandDecoders, StringIntoASmallBufferIsCutAndTerminated) {
    test::TestEngine t;
    t.load_main(string_operand(20));
    char item[8];
    std::memset(item, '#', sizeof item);
    // The size includes the terminator, so 8 bytes hold 7 characters, and the return value is the
    // count kept. The position still passes all 20 characters and the zero.
    EXPECT_EQ(read_string_into(*t.eng, item, sizeof item), 7u);
    EXPECT_STREQ(item, "abcdefg");
    EXPECT_EQ(t.eng->script.contexts[0].position, 21u);
}

// One operand that ends too early. The result must be 0 in every case, so no expected value is
// listed.
struct ShortCase {
    const char* what;
    std::vector<uint8_t> bytes;
    std::function<uint32_t(Engine&)> read;
};

TEST(OperandDecoders, AReadPastTheEndYieldsZeroAndStopsTheContext) {
    const ShortCase cases[] = {
        {"nothing left for a byte", {}, read_byte},
        {"byte immediate cut", {0x00}, read_byte},
        {"variable index cut", {0x01, 0x00}, read_byte},
        {"word immediate cut", {0x00, 0x12}, read_word},
        {"dword immediate cut", {0x00, 0x01, 0x02, 0x03}, read_dword},
        {"hundredths variable cut", {0x01, 0x00}, read_hundredths},
        {"raw u16 cut", {0x01}, read_raw16},
        {"raw u32 cut", {0x01, 0x02, 0x03}, read_raw32},
        {"string without terminator", {'a', 'b', 'c'}, [](Engine& e) { return uint32_t(read_string(e)[0]); }},
    };
    for (const ShortCase& sc : cases) {
        test::TestEngine t;
        // The buffer holds more than the loaded length: those bytes are not script.
        std::vector<uint8_t> buffer = sc.bytes;
        // Non-zero bytes make an overread show up as a non-zero value, and the last 0 would end
        // the unterminated string if the reader went by the buffer's size.
        buffer.insert(buffer.end(), {0x05, 0x05, 0x05, 0x05, 0x00});
        t.load_main(buffer);
        ScriptContext& c = t.eng->script.contexts[0];
        c.length = uint32_t(sc.bytes.size());
        testing::internal::CaptureStderr();
        // For the string case this is its first character: without a terminator the string comes
        // back empty, not as the "abc" that was there.
        EXPECT_EQ(sc.read(*t.eng), 0u) << sc.what;
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(c.stopped) << sc.what;
        EXPECT_LE(c.position, c.length) << sc.what;
        EXPECT_NE(said.find("stopped"), std::string::npos) << sc.what;
    }
}

TEST(OperandDecoders, AStoppedContextIsSaidOnceAndReadsNothingMore) {
    test::TestEngine t;
    t.load_main({0x00, 0x01, 0x00, 0x07, 0x07, 0x07});
    ScriptContext& c = t.eng->script.contexts[0];
    // Only the tag fits, so reading its immediate fails and stops the context.
    c.length = 1;
    testing::internal::CaptureStderr();
    read_byte(*t.eng);
    c.length = 6;  // even with bytes to read, a stopped context yields 0
    EXPECT_EQ(read_byte(*t.eng), 0);
    EXPECT_EQ(read_raw32(*t.eng), 0u);
    std::string said = testing::internal::GetCapturedStderr();
    // A failed read leaves the position at the operand's start, even though the tag byte itself
    // was within the length.
    EXPECT_EQ(c.position, 0u);
    size_t first = said.find("stopped");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(said.find("stopped", first + 1), std::string::npos) << said;
}

TEST(OperandDecoders, ALengthBeyondTheBufferIsNotTrusted) {
    test::TestEngine t;
    t.load_main({0x00});
    ScriptContext& c = t.eng->script.contexts[0];
    // The reader must keep to the smaller of length and buffer size: one byte exists, so the
    // immediate after the tag is out of reach.
    c.length = 1000;
    testing::internal::CaptureStderr();
    EXPECT_EQ(read_byte(*t.eng), 0);
    // The text is not needed, but the capture must be ended, as GoogleTest allows one stderr
    // capture at a time.
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(c.stopped);
}

TEST(OperandDecoders, PeekLooksAheadWithoutMoving) {
    test::TestEngine t;
    t.load_main({0x11, 0x22, 0x00, 0x03, 0x00});
    uint16_t v = 0;
    EXPECT_TRUE(peek_raw16(*t.eng, kMainContext, 2, v));
    EXPECT_EQ(v, 0x0003);
    // Offset 4 has one byte left, too few for a u16. At 0xFFFFFFFF, adding 2 in 32 bits wraps to
    // 1, so an end check done that way would pass by mistake.
    EXPECT_FALSE(peek_raw16(*t.eng, kMainContext, 4, v));
    EXPECT_FALSE(peek_raw16(*t.eng, kMainContext, 0xFFFFFFFFu, v));
    EXPECT_EQ(t.eng->script.contexts[0].position, 0u);
}

}  // namespace
}  // namespace q
