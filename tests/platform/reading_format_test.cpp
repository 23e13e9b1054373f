// The reading entries as their consumers take them, in UTF-8: JSON with every
// character that needs it escaped, one line for stdout, the clipboard's text
// and the voice's words.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/reading/reading_format.h"

namespace q {
namespace {

// The strings are raw Shift_JIS bytes, not UTF-8, and the sizes count bytes: a two-character
// speaker has size 4. The first zero byte ends the text.
ReadingEntry page(const char* speaker, const char* text) {
    ReadingEntry e;
    e.kind = ReadingKind::Page;
    e.scenario = 12;
    e.message = 34;
    e.speaker_size = uint16_t(std::strlen(speaker));
    std::memcpy(e.speaker.data(), speaker, e.speaker_size);
    e.text_size = uint16_t(std::strlen(text));
    std::memcpy(e.text.data(), text, e.text_size);
    return e;
}

TEST(ReadingFormat, APageInEveryForm) {
    const ReadingFormat f;
    // 「"a\b」 with a line break, and half-width ｶﾀｶﾅ; the speaker 案内.
    const ReadingEntry e = page("\x88\xc4\x93\xe0", "\x81\x75\"a\\b\n\xb6\xc0\x81\x76");
    std::string json;
    f.json(e, json);
    const nlohmann::json j = nlohmann::json::parse(json);
    EXPECT_EQ(j["type"], "page");
    EXPECT_EQ(j["scenario"], 12);
    EXPECT_EQ(j["message"], 34);
    EXPECT_EQ(j["speaker"], "案内");
    EXPECT_EQ(j["text"], "「\"a\\b\nｶﾀ」");
    EXPECT_EQ(j["skipped"], false);
    // The text's line break has to leave as the two characters \n inside the JSON string, since a
    // raw one would split the entry for a reader that takes one object per line.
    EXPECT_EQ(json.find('\n'), std::string::npos) << "one line";
    std::string line, clip, said;
    f.line(e, line);
    f.clipboard(e, clip);
    f.speech(e, said);
    // The three plain forms differ in two ways. The line and the speech turn the break into a
    // space and put the speaker first, with a colon or a Japanese comma; the clipboard keeps the
    // break and leaves the speaker out.
    EXPECT_EQ(line, "案内: 「\"a\\b ｶﾀ」");
    EXPECT_EQ(clip, "「\"a\\b\nｶﾀ」");
    EXPECT_EQ(said, "案内、「\"a\\b ｶﾀ」");
}

TEST(ReadingFormat, BytesThatAreNoCharacterBecomeTheReplacementAndControlsAreEscaped) {
    const ReadingFormat f;
    // The two-byte code gives one replacement character, not two, and the lead byte at the very
    // end gives another without reading past the text; the control byte between them survives.
    const ReadingEntry e = page("", "\x85\x40\x01\x82");  // an unassigned code, a control byte, a lone lead byte
    std::string json;
    f.json(e, json);
    // Looked for in the raw output, because parsing turns the escape back into the byte.
    EXPECT_NE(json.find("\\u0001"), std::string::npos) << json;
    EXPECT_EQ(nlohmann::json::parse(json)["text"], "\xEF\xBF\xBD\x01\xEF\xBF\xBD");
}

TEST(ReadingFormat, AChoiceAndItsPick) {
    const ReadingFormat f;
    ReadingEntry e;
    e.kind = ReadingKind::Choice;
    e.scenario = 3;
    e.item_count = 2;
    std::strcpy(e.items[0].data(), "\x89\x45");  // 右
    std::strcpy(e.items[1].data(), "\x8d\xb6");  // 左
    std::string json, line, said;
    f.json(e, json);
    f.line(e, line);
    f.speech(e, said);
    EXPECT_EQ(nlohmann::json::parse(json), nlohmann::json::parse(R"({"type":"choice","scenario":3,"items":["右","左"]})"));
    EXPECT_EQ(line, "[choice] 右 / 左");
    EXPECT_EQ(said, "選択肢、右、左");
    e.kind = ReadingKind::Pick;
    // Counted from 0, so 1 names the second item; the items set for the choice above are still in
    // the entry.
    e.picked = 1;
    // The strings still hold the choice's output, and the check for empty speech below means
    // something only if they start empty.
    json.clear(), line.clear(), said.clear();
    f.json(e, json);
    f.line(e, line);
    f.speech(e, said);
    EXPECT_EQ(nlohmann::json::parse(json)["item"], "左");
    EXPECT_EQ(nlohmann::json::parse(json)["picked"], 1);
    EXPECT_EQ(line, "[picked] 左");
    EXPECT_TRUE(said.empty()) << "the pick is heard as the select sound";

    ReadingEntry focus;
    focus.kind = ReadingKind::Focus;
    // Marks the text as UTF-8 already, so it must come out unchanged instead of being converted as
    // the page's bytes are.
    focus.utf8 = true;
    std::strcpy(focus.text.data(), "はい");
    focus.text_size = uint16_t(std::strlen("はい"));
    json.clear();
    f.json(focus, json);
    EXPECT_TRUE(json.empty()) << "the voice's entries are not streamed";
    said.clear();
    f.speech(focus, said);
    EXPECT_EQ(said, "はい");
}

}  // namespace
}  // namespace q
