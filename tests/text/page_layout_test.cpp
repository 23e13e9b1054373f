// Laying text out into cells: the reserved column, the speaker's indent, line
// breaks, the closing brackets, name codes, colours and the slot's limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/sjis.h"
#include "engine/text/page_layout.h"

namespace q {
namespace {

constexpr int kN = 20;                  // characters per line
// A full-width character takes two cells, and each line has room for one more than kN. Cells 40
// and 41 of a 42-cell line are that reserved column.
constexpr int kLineCells = 2 * (kN + 1);  // 42
constexpr uint32_t kPageCells = 3 * kLineCells;

std::string sjis(const char* utf8) { return utf8_to_cp932_lossy(utf8); }

// Bundles the cell storage with the layout state and the sources for name and variable codes.
// out.cells points into this object's own vector, so a copied Page would still write to the
// original's cells.
struct Page {
    std::vector<TextCell> cells = std::vector<TextCell>(kPageCells);
    CellLayout out;
    std::array<NameRecord, kNameRecords> names{};
    std::vector<int32_t> vars = std::vector<int32_t>(100);

    explicit Page(bool speaker = false, uint32_t capacity = kPageCells) {
        out.cells = cells.data();
        out.capacity = capacity;
        out.line_cells = kLineCells;
        out.speaker = speaker;
    }
    TextSources sources() { return TextSources{&names, vars.data(), vars.size()}; }
    // Expects CP932 bytes and passes the length explicitly, so zero bytes inside control codes do
    // not end the text.
    void lay(const std::string& text) {
        lay_out_text(out, reinterpret_cast<const uint8_t*>(text.data()), text.size(), sources());
    }
    const TextCell& at(uint32_t i) const { return cells[i]; }
    // Meaningful for the first cell of a full-width character, which stores both bytes.
    std::string chr(uint32_t i) const {
        return cp932_to_utf8(std::string(reinterpret_cast<const char*>(cells[i].chr), 2));
    }
};

// n full-width characters "あ".
std::string full(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += sjis("あ");
    return s;
}

TEST(PageLayout, ReservedColumnTakesOnlyLineEndCharacters) {
    struct Case {
        const char* name;
        const char* last;     // the 21st character of line 1
        CellKind at_40;       // what lands in the reserved column (cells 40-41)
        uint32_t next_at;     // where the character after it goes
    } cases[] = {
        {"comma ends the line", "、", CellKind::Full, 42},
        {"full stop ends the line", "。", CellKind::Full, 42},
        {"closing bracket ends the line", "」", CellKind::Full, 42},
        {"small tsu ends the line", "っ", CellKind::Full, 42},
        {"small katakana ya ends the line", "ャ", CellKind::Full, 42},
        {"a kanji moves to the next line", "字", CellKind::Empty, 44},
        {"an opening bracket moves to the next line", "「", CellKind::Empty, 44},
    };
    for (const Case& c : cases) {
        Page p;
        p.lay(full(kN) + sjis(c.last) + sjis("い"));
        EXPECT_EQ(p.at(40).kind, c.at_40) << c.name;
        if (c.at_40 == CellKind::Empty) {
            EXPECT_EQ(p.at(42).kind, CellKind::Full) << c.name;
            EXPECT_EQ(p.chr(42), c.last) << c.name;
        }
        EXPECT_EQ(p.chr(c.next_at), "い") << c.name;
        // The count includes skipped cells: 44 when the 21st character stays on the line, 46 when
        // it moves.
        EXPECT_EQ(p.out.count, c.next_at + 2) << c.name;
    }
}

// Half-width characters may run into the reserved column, here up to cell 40. One cell is left,
// too little for a full-width character, so it becomes a blank and the character takes 42-43.
TEST(PageLayout, AFullWidthCharacterOnTheLastCellOfALineStartsTheNext) {
    Page p;
    p.lay(std::string(41, 'a') + sjis("字"));  // 41 half-width cells: cell 41 is the line's last
    EXPECT_EQ(p.at(41).kind, CellKind::Blank);
    EXPECT_EQ(p.at(42).kind, CellKind::Full);
    EXPECT_EQ(p.out.count, 44u);
}

// The indent is one empty full-width position, cells 42-43, so text resumes at 44. A space opening
// the line is swallowed by it; if it were kept, the character would land at 46.
TEST(PageLayout, SpeakerContinuationLinesAreIndentedAndASpaceThereIsDropped) {
    struct Case {
        const char* name;
        bool speaker;
        const char* second_line;
        uint32_t char_at;    // where "い" lands
    } cases[] = {
        {"named speech: the space opening line 2 is dropped", true, "　い", 44},
        {"named speech: another character is indented", true, "い", 44},
        {"named speech: the space is dropped only there", true, "い　う", 44},
        {"narration: no indent", false, "い", 42},
    };
    for (const Case& c : cases) {
        Page p(c.speaker);
        p.lay(full(kN) + sjis("、") + sjis(c.second_line));  // 、 ends line 1 in its reserved column
        // Cell 42 tells the cases apart: a character there means no indent, an empty cell means
        // the indent was inserted.
        EXPECT_EQ(p.at(42).kind, c.char_at == 42 ? CellKind::Full : CellKind::Empty) << c.name;
        EXPECT_EQ(p.chr(c.char_at), "い") << c.name;
    }
    // Repeats the third case to look further along the line: the character is at 44, the inner
    // space at 46 and the next character at 48.
    Page p(true);
    p.lay(full(kN) + sjis("、") + sjis("い　う"));
    EXPECT_EQ(p.at(46).kind, CellKind::Empty) << "a space inside the line is an empty cell";
    EXPECT_EQ(p.chr(48), "う");
}

// Wrapping forced by the reserved column must apply the indent as well, so the moved character
// lands at 44 rather than 42.
TEST(PageLayout, TheMovedCharacterOfANamedSpeechIsIndentedToo) {
    Page p(true);
    p.lay(full(kN + 1));  // the 21st "あ" may not end a line
    EXPECT_EQ(p.at(40).kind, CellKind::Empty);
    EXPECT_EQ(p.at(42).kind, CellKind::Empty);
    EXPECT_EQ(p.chr(44), "あ");
}

// Any of the three brackets closes the speech, even when it does not match the opening one.
// Closing also resets default_colour from the speaker's colour to base_colour.
TEST(PageLayout, ClosingBracketsCloseTheDialogueAndRestoreTheBaseColour) {
    for (const char* bracket : {"」", "』", "）"}) {
        Page p;
        p.out.base_colour = 0x112233;
        p.out.default_colour = 0xFF0000;
        p.lay(sjis("「あ") + sjis(bracket));
        EXPECT_TRUE(p.out.dialogue_closed) << bracket;
        EXPECT_EQ(p.out.default_colour, 0x112233u) << bracket;
    }
    Page open;
    open.lay(sjis("「あ"));
    EXPECT_FALSE(open.out.dialogue_closed);
}

TEST(PageLayout, LineBreakFillsToTheNextLine) {
    Page p;
    // The literal is split before "c" because c is a hex digit and would otherwise be read as part
    // of the \x01 escape.
    p.lay("ab\xFF\x01" "c");
    for (uint32_t i = 2; i < kLineCells; ++i) ASSERT_EQ(p.at(i).kind, CellKind::Filler) << i;
    EXPECT_EQ(p.at(kLineCells).kind, CellKind::Half);
    EXPECT_EQ(p.at(kLineCells).chr[0], 'c');
    // The 40 filler cells and the break code do not count as characters, just a, b and c do.
    EXPECT_EQ(p.out.characters, 3u);
}

// The two spaces differ in width too: the half-width one uses cell 1, the full-width one cells
// 2-3, which puts "b" at 4.
TEST(PageLayout, HalfWidthSpaceIsABlankAndAFullWidthSpaceAnEmptyCell) {
    Page p;
    p.lay("a " + sjis("　") + "b");
    EXPECT_EQ(p.at(0).kind, CellKind::Half);
    EXPECT_EQ(p.at(1).kind, CellKind::Blank);
    EXPECT_EQ(p.at(2).kind, CellKind::Empty);
    EXPECT_EQ(p.at(4).kind, CellKind::Half);
}

TEST(PageLayout, ColourCodesWithImmediateAndVariableComponents) {
    Page p;
    p.vars[7] = 0x1AB;  // only the low byte is a component
    p.out.default_colour = 0x445566;
    // FF 02: red 0x12 given, green from V[7], blue 0x34 given; FF 03 back to the default.
    const std::string text = std::string("a\xFF\x02\x00\x12\x01\x00\x07\x00\x34", 10) + "b\xFF\x03" "c";
    p.lay(text);
    // The first character precedes both codes and has the initial text colour, not default_colour,
    // which applies once FF 03 selects it.
    EXPECT_EQ(p.at(0).colour, 0xFFFFFFu);
    // Green is 0x1AB & 0xFF = 0xAB, which gives 0x12AB34.
    EXPECT_EQ(p.at(1).colour, 0x12AB34u);
    EXPECT_EQ(p.at(2).colour, 0x445566u);
}

// The text stops inside the green component. Red was already read, yet text_colour stays
// unchanged, so a partial colour is not applied.
TEST(PageLayout, ColourCodeCutShortEndsTheText) {
    Page p;
    p.lay(std::string("a\xFF\x02\x00\x12\x01", 6));
    EXPECT_EQ(p.out.count, 1u);
    EXPECT_EQ(p.out.text_colour, 0xFFFFFFu);
}

TEST(PageLayout, NameCodesInsertTheCurrentName) {
    Page p;
    std::string yuki = sjis("ユキ");
    std::copy(yuki.begin(), yuki.end(), p.names[1].current.begin());
    p.names[1].colour = 0x00FF00;
    // Code 101 selects record 1. The code bytes are appended as separate chars, which keeps them
    // out of the hex escape.
    p.lay(std::string("\xFF") + char(101) + "!" + std::string("\xFF") + char(99) + "?");
    EXPECT_EQ(p.chr(0), "ユ");
    EXPECT_EQ(p.chr(2), "キ");
    EXPECT_EQ(p.at(0).colour, 0xFFFFFFu) << "in a message the name takes the text colour";
    EXPECT_EQ(p.at(4).chr[0], '!');
    // The skipped code takes no cell, so "?" directly follows "!".
    EXPECT_EQ(p.at(5).chr[0], '?') << "FF 99 is not a name code and is skipped";

    Page name;
    name.out.line_cells = 0;
    // This flag makes an inserted name use its record's colour instead of the current text colour.
    name.out.name_colour = true;
    std::copy(yuki.begin(), yuki.end(), name.names[1].current.begin());
    name.names[1].colour = 0x00FF00;
    name.lay(std::string("\xFF") + char(101));
    EXPECT_EQ(name.at(0).colour, 0x00FF00u) << "in a speaker name the record's colour";
}

// Eight full-width characters need 16 cells but the slot allows 10, so five are stored and the
// rest dropped. The vector has two cells more than the capacity, and their marks would be lost if
// layout wrote past the limit.
TEST(PageLayout, NothingIsStoredBeyondTheSlot) {
    std::vector<TextCell> cells(12);
    for (TextCell& c : cells) c.kind = CellKind::Filler;  // marks
    CellLayout out;
    out.cells = cells.data();
    out.capacity = 10;
    out.line_cells = kLineCells;
    const std::string text = full(8);
    lay_out_text(out, reinterpret_cast<const uint8_t*>(text.data()), text.size(), {});
    EXPECT_EQ(out.count, 10u);
    EXPECT_EQ(out.characters, 5u);
    EXPECT_EQ(cells[10].kind, CellKind::Filler);
    EXPECT_EQ(cells[11].kind, CellKind::Filler);
    // A line break on a full slot must stop at the capacity too; filling up to the next line would
    // take the count to 42.
    lay_out_line_break(out);
    EXPECT_EQ(out.count, 10u);
}

}  // namespace
}  // namespace q
