/*
 * Feeds small sources to assemble_scenario and pins down what it reports or produces. Bad sources
 * must yield errors that begin with file, line and column, and the table of single mistakes also
 * requires that no bytes come out. The later tests take valid sources and check the output
 * instead: automatic page numbers against a byte list, definitions and multi-line lists against a
 * second source that spells the same thing out plainly.
 */
#include <gtest/gtest.h>

#include <string>

#include "tools/scenario_assembler.h"

namespace q::tool {
namespace {

// `where` must open the first error, while `message` may stand anywhere in it, so the wording
// around it can change without breaking a case.
struct ErrorCase {
    const char* source;
    const char* where;    // "file:line:column"
    const char* message;  // part of the message
};

TEST(AsmErrors, NameTheFileLineAndColumn) {
    // The column belongs to the part at fault. A bad operand is reported where it starts (256 in
    // `effect_no_wait 256, 0` is column 20), a wrong operand count at the command name (column 5),
    // and a fault inside a string at its opening quote (column 10 for `text`).
    const ErrorCase cases[] = {
        {"    frobnicate 1\n", "e.qs:1:5", "unknown command 'frobnicate'"},
        {"end\n  wait\n", "e.qs:2:3", "wait takes 1 operand, found 0"},
        {"    canvas 1, 2\n", "e.qs:1:5", "canvas takes 3 operands, found 2"},
        {"    effect_no_wait 256, 0\n", "e.qs:1:20", "out of range"},
        {"    set 4294967296\n", "e.qs:1:9", "number too large"},
        {"    jump nowhere\n", "e.qs:1:10", "unknown label 'nowhere'"},
        {"a:\na:\n", "e.qs:2:1", "label 'a' is defined twice"},
        {"    text \"abc\n", "e.qs:1:10", "closing quote"},
        {"    text \"a\\qb\"\n", "e.qs:1:10", "unknown escape \\q"},
        {"    text \"a\\x00b\"\n", "e.qs:1:10", "would end the text early"},
        {"    name \"a\\nb\"\n", "e.qs:1:10", "would end the text early"},
        {"    load_picture 1, \"a\\x00\", 0\n", "e.qs:1:21", "zero byte"},
        {"    text \"\\c{1,2}\"\n", "e.qs:1:10", "expected ','"},
        {"    text \"\\c{256,0,0}\"\n", "e.qs:1:10", "0-255"},
        {"    text \"\\N{52}\"\n", "e.qs:1:10", "0-51"},
        {"    text \"😀\"\n", "e.qs:1:10", "no Shift-JIS form"},
        {"    if V[1] + else x\nx:\n", "e.qs:1:15", "expected a value"},
        {"    if V[1] == 2\n", "e.qs:1:17", "expected 'else LABEL'"},
        {"    if (V[1] == 2 else x\nx:\n", "e.qs:1:19", "expected ')'"},
        {"    if hp > 2 else x\nx:\n", "e.qs:1:8", "unknown name 'hp'"},
        {"    choice 1, [\"a\",\"b\",\"c\",\"d\",\"e\",\"f\",\"g\",\"h\",\"i\",\"j\",\"k\"]\n", "e.qs:1:56",
         "at most 10"},
        {"    choice 1, [\"0123456789012345678901234567890123456789012345678901234567890123456789012345678901\"]\n",
         "e.qs:1:16", "at most 79 bytes"},
        {"    commit [1, 2\n", "e.qs:1:17", "expected ']'"},
        {"    choice 100, []\n", "e.qs:1:17", "at least one item"},
        {"    choice 100, [\"a\",\n       \"b\", 5]\n", "e.qs:2:13", "expected a string"},
        {"    result 5\n", "e.qs:1:12", "expected a variable V[index]"},
        {"    result V[65536]\n", "e.qs:1:14", "out of range"},
        {".define wait 3\n", "e.qs:1:9", "reserved name"},
        {".bogus\n", "e.qs:1:2", "unknown directive"},
        {".header 65536\n", "e.qs:1:2", ".header takes one number"},
        {"    end 1\n", "e.qs:1:5", "end takes 0 operands, found 1"},
        {"    bytes 1, 300\n", "e.qs:1:14", "out of range"},
        {"    wait 1 2\n", "e.qs:1:12", "unexpected '2'"},
        {"    wait 1 @\n", "e.qs:1:12", "unexpected character '@'"},
    };
    for (const ErrorCase& c : cases) {
        AsmResult r = assemble_scenario(c.source, "e.qs", {});
        ASSERT_FALSE(r.errors.empty()) << c.source;
        const std::string& e = r.errors[0];
        // rfind from position 0 can match only at the very beginning, which makes it a prefix
        // test. The added ": " keeps column 1 from matching column 12.
        EXPECT_EQ(e.rfind(std::string(c.where) + ": ", 0), 0u) << c.source << " -> " << e;
        EXPECT_NE(e.find(c.message), std::string::npos) << c.source << " -> " << e;
        EXPECT_TRUE(r.bytes.empty()) << "nothing is produced when there are errors";
    }
}

// A list with a one-byte count takes at most 255 items and says which items.
TEST(AsmErrors, AListLongerThanItsCountRefusesTheFirstItemTooMany) {
    // Joins n copies with commas, none before the first: repeated("1", 3) gives `1, 1, 1`.
    auto repeated = [](const char* item, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += std::string(i ? ", " : "") + item;
        return s;
    };
    struct Case { std::string source; const char* message; };
    const Case cases[] = {
        {"    commit [" + repeated("1", 256) + "]\n", "too many flags: at most 255"},
        {"    view_path 1, 0, [" + repeated("(1, 2, 3)", 256) + "]\n", "too many way-points: at most 255"},
        {"    key_path 1, 0, [" + repeated("(1, 2, 3, 0, 4, 0, 5, 0, 6, 7)", 256) + "]\n",
         "too many key-frames: at most 255"},
    };
    for (const Case& c : cases) {
        AsmResult r = assemble_scenario(c.source, "e.qs", {});
        ASSERT_FALSE(r.errors.empty());
        EXPECT_NE(r.errors[0].find(c.message), std::string::npos) << r.errors[0];
    }
    // Short lists in two of the same commands show that the errors above come from the length and
    // not from the way the items are written.
    for (const char* fits : {"    commit [1]\n", "    view_path 1, 0, [(1, 2, 3)]\n"}) {
        AsmResult r = assemble_scenario(std::string(fits) + "    end\n", "e.qs", {});
        EXPECT_TRUE(r.errors.empty()) << fits << (r.errors.empty() ? "" : r.errors[0]);
    }
    // 255 is the largest count one byte can hold, so this list must still pass.
    AsmResult at_limit = assemble_scenario("    commit [" + repeated("1", 255) + "]\n", "e.qs", {});
    EXPECT_TRUE(at_limit.errors.empty());
}

TEST(AsmErrors, EveryBadLineIsReportedNotOnlyTheFirst) {
    AsmResult r = assemble_scenario("    nope\n    set 1\n    wait\n    jump gone\n", "e.qs", {});
    ASSERT_EQ(r.errors.size(), 3u);
    EXPECT_EQ(r.errors[0].rfind("e.qs:1:", 0), 0u);
    EXPECT_EQ(r.errors[1].rfind("e.qs:3:", 0), 0u);
    EXPECT_EQ(r.errors[2].rfind("e.qs:4:", 0), 0u);
}

TEST(AsmErrors, ColumnsCountCharactersNotBytes) {
    // The 3 is the 15th character. Each of the two kanji takes three bytes in UTF-8, so counting
    // bytes would give column 19.
    AsmResult r = assemble_scenario("    text \"日本\" 3\n", "e.qs", {});
    ASSERT_FALSE(r.errors.empty());
    EXPECT_EQ(r.errors[0].rfind("e.qs:1:15:", 0), 0u) << r.errors[0];
}

TEST(AsmMessages, PageWaitsGetTheNumbersNotWrittenByHand) {
    // Both kinds of wait draw from one sequence, which steps over numbers written by hand. In the
    // timed form the automatic number goes in front of the written 500, which is 0x1F4.
    AsmResult r = assemble_scenario("page_wait\npage_wait 1\npage_wait\ntimed_page_wait 500\npage_wait 0x10\n",
                                    "m.qs", {});
    ASSERT_TRUE(r.errors.empty()) << r.errors[0];
    const std::vector<uint8_t> expected = {0, 0,                           // header
                                           0x00, 0x03, 0x00, 0x00,         // auto: 0
                                           0x00, 0x03, 0x00, 0x01,         // written: 1
                                           0x00, 0x03, 0x00, 0x02,         // auto: 2 (1 is taken)
                                           0x00, 0x04, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0xF4,  // auto: 3
                                           0x00, 0x03, 0x00, 0x10};
    EXPECT_EQ(r.bytes, expected);
}

TEST(AsmDefines, NamesStandForTheirTokens) {
    // The names stand for a run of several tokens, a number and a label defined further down. The
    // second source needs no error check of its own: a failed assembly yields no bytes, so the
    // comparison would fail.
    AsmResult a = assemble_scenario(".define HP V[10000]\n.define FULL 100\n.define OUT done\n"
                                    "result HP\nset FULL\nif HP < FULL else OUT\ndone:\n",
                                    "d.qs", {});
    AsmResult b = assemble_scenario("result V[10000]\nset 100\nif V[10000] < 100 else done\ndone:\n", "d.qs", {});
    ASSERT_TRUE(a.errors.empty()) << a.errors[0];
    EXPECT_EQ(a.bytes, b.bytes);
}

TEST(AsmLists, ListsMayGoOnOverSeveralLines) {
    // Inside the brackets, line ends and a `#` comment count for nothing.
    AsmResult a = assemble_scenario("choice 4, [\n  \"はい\",  # yes\n  \"いいえ\"\n]\nend\n", "l.qs", {});
    AsmResult b = assemble_scenario("choice 4, [\"はい\", \"いいえ\"]\nend\n", "l.qs", {});
    ASSERT_TRUE(a.errors.empty()) << a.errors[0];
    EXPECT_EQ(a.bytes, b.bytes);
}

}  // namespace
}  // namespace q::tool
