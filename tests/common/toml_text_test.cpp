// TOML text is checked before the TOML library sees it: a character outside
// ASCII where TOML allows none (the library's whitespace test is undefined for
// many of them) is refused with its line; in strings and comments, where a
// game's Japanese texts are, every character is taken.
#include "common/toml_text.h"

#include <gtest/gtest.h>

namespace q {
namespace {

TEST(TomlText, OutsideAsciiOnlyInStringsAndComments) {
    struct Case {
        const char* text;
        int refused_line;  // 0: taken
    } cases[] = {
        {"# コメント「こんにちは」。\ntitle = \"し。\" # 。\n", 0},
        {"a = 'リテラル' \nb = \"\"\"複数\n行「」\"\"\"\nc = '''又\n。'''\n", 0},
        {"a = \"escaped \\\" quote 。\"\n", 0},
        {"a = \"\"\"ends with quotes 。\"\"\"\"\"\nb = 1\n", 0},
        {"a = 1 \xc2\xa1\n", 1},
        {"ok = 1\nkey\xe3\x80\x82 = 1\n", 2},
        {"a = \"open\nb = 。\n", 2},  // a basic string ends at its line
        {"a = 1\n\xef\xbb\xbf= 2\n", 2},
        // A quote where no string can start is a bad token the library reads on through.
        {"title =0\"『クエロン』\"\n", 1},
        {"[t]\nx = [\n  { n = 'ハル', c = 0xC0E0\"Ѐ\" },\n]\n", 3},
        {"a = [\"『』\", '「」']\nb.\"キー\" = { c = \"し\" }\n", 0},
    };
    for (const Case& c : cases) {
        Status st = check_toml_text(c.text, "g.toml");
        if (c.refused_line == 0) {
            EXPECT_TRUE(st) << c.text << ": " << st.message();
        } else {
            EXPECT_EQ(st.message(), "g.toml:" + std::to_string(c.refused_line) +
                                        ": a character outside ASCII stands outside a string or a comment")
                << c.text;
        }
    }
}

}  // namespace
}  // namespace q
