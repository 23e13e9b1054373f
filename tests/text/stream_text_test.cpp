// The page's text as the reading tools get it: name codes resolved, colour
// codes dropped, nothing cut in two; the voice's words for dialogs and choices.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/textout/stream_choice.h"
#include "engine/textout/stream_text.h"
#include "platform/dialog_panel.h"

namespace q {
namespace {

// Calls the text output functions directly, without an engine, and records what they post. Text
// and speaker are gathered in a TextOutState and go out when the page is reported shown, so the
// order of calls decides what each entry holds. The same state remembers the dialog and choice
// item last spoken, which keeps repeated calls quiet until the focus moves or the dialog closes.
// The switches for the stream, the voice and skipped pages decide whether a call posts at all.
struct Posted final : Reading {
    void post(const ReadingEntry& e) override { entries.push_back(e); }
    void set_switches(bool, bool) override {}
    std::vector<ReadingEntry> entries;
    std::string text(size_t i) const { return std::string(entries[i].text.data(), entries[i].text_size); }
};

// Takes ints, so tables can mix character literals and values above 127 without narrowing errors.
std::vector<uint8_t> bytes(std::initializer_list<int> b) {
    std::vector<uint8_t> v;
    for (int x : b) v.push_back(uint8_t(x));
    return v;
}

TEST(StreamText, CodesAreResolvedAndNothingIsCutInTwo) {
    NameTable names{};
    // Code 0xFF followed by 100 + n stands for table entry n, so 100 gives this name and 103 the
    // one in entry 3.
    std::strcpy(names[0].current.data(), "\x83\x6e\x83\x8b");  // ハル
    std::strcpy(names[3].current.data(), "\x8d\xb2");           // 佐
    struct Case {
        const char* name;
        std::vector<uint8_t> in;
        size_t capacity;
        std::string want;
    };
    // A colour has three parts, each a flag byte followed by one value byte for flag 0 or a
    // two-byte variable number for flag 1. So the code's data is 6 bytes in the first colour case
    // and 9 in the second, and skipping the wrong length would leak bytes into the text. At
    // capacity 5 the third character would need 6 bytes, so 4 are written. At capacity 4 the
    // name's second character would end at 5, so only its first follows the "a".
    const Case cases[] = {
        {"characters as they are", bytes({0x82, 0xa0, 'a', 0xb1}), 64, "\x82\xa0" "a\xb1"},
        {"a line break", bytes({0x82, 0xa0, 0xff, 0x01, 0x82, 0xa2}), 64, "\x82\xa0\n\x82\xa2"},
        {"a colour of values", bytes({0xff, 0x02, 0, 255, 0, 0, 0, 0, 0x82, 0xa0}), 64, "\x82\xa0"},
        {"a colour of variables", bytes({0xff, 0x02, 1, 0, 5, 1, 0, 6, 1, 0, 7, 'x'}), 64, "x"},
        {"the default colour and an unknown code", bytes({0xff, 0x03, 0xff, 0x50, 'y'}), 64, "y"},
        {"names of the table", bytes({0xff, 100, 0xff, 103, 'z'}), 64, "\x83\x6e\x83\x8b\x8d\xb2z"},
        {"a code cut short", bytes({'a', 0xff}), 64, "a"},
        {"a colour cut short", bytes({'a', 0xff, 0x02, 0, 5, 1}), 64, "a"},
        {"a full-width character at the limit", bytes({0x82, 0xa0, 0x82, 0xa2, 0x82, 0xa4}), 5, "\x82\xa0\x82\xa2"},
        {"a name at the limit", bytes({'a', 0xff, 100}), 4, "a\x83\x6e"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<char> out(c.capacity);
        const uint16_t n = resolve_text_codes(c.in.data(), c.in.size(), names, out.data(), 0, c.capacity);
        // The result is read by its returned length, not up to a terminator.
        EXPECT_EQ(std::string(out.data(), n), c.want);
    }
}

TEST(StreamText, APageGoesOutOnceWithTheSpeakerTheWindowShows) {
    NameTable names{};
    TextOutState t;
    t.stream = true;
    Posted out;
    const std::vector<uint8_t> name = bytes({'A'}), one = bytes({'1'}), two = bytes({'2'});
    stream_speaker(t, name.data(), name.size(), names);
    stream_text(t, one.data(), one.size(), names);
    stream_text(t, two.data(), two.size(), names);  // a second text of the same page
    stream_page_shown(t, &out, 7, 3, PagePass::Shown, true);
    // The first call took the gathered text with it, so there is nothing left to post and the page
    // count does not rise.
    stream_page_shown(t, &out, 7, 3, PagePass::Shown, true);  // a wait without new text
    stream_text(t, one.data(), one.size(), names);
    // The speaker is not given again; the true argument says the name box is still up, so "A" is
    // kept from before. With false, two calls later, the entry goes out without a speaker.
    stream_page_shown(t, &out, 7, 4, PagePass::Shown, true);   // the name box stays
    stream_text(t, two.data(), two.size(), names);
    stream_page_shown(t, &out, 7, 5, PagePass::Shown, false);  // and is dropped
    ASSERT_EQ(out.entries.size(), 3u);
    EXPECT_EQ(out.text(0), "12");
    EXPECT_EQ(out.entries[0].scenario, 7);
    EXPECT_EQ(out.entries[0].message, 3);
    EXPECT_EQ(std::string(out.entries[1].speaker.data(), out.entries[1].speaker_size), "A");
    EXPECT_EQ(out.entries[2].speaker_size, 0);
    // Counts the pages posted, so the wait without new text is not among them.
    EXPECT_EQ(t.pages, 3u);

    // The voice switch was never turned on in this state, so this leaves both outputs off.
    t.stream = false;
    stream_text(t, one.data(), one.size(), names);
    stream_page_shown(t, &out, 7, 6, PagePass::Shown, false);
    EXPECT_EQ(out.entries.size(), 3u) << "nothing gathers or goes out while both are off";
}

TEST(StreamText, APagePassedWhileFastForwardingGoesOutOnlyWhenAskedAndIsNeverSpoken) {
    NameTable names{};
    const std::vector<uint8_t> one = bytes({'1'});
    struct Case {
        // Only a state with both the stream and skipped pages on posts a page passed in fast
        // forward; the voice alone never gets one, even with skipped pages asked for.
        bool stream, voice, skipped_pages;
        size_t posted;
    } cases[] = {{true, false, false, 0}, {true, false, true, 1}, {false, true, true, 0}, {true, true, true, 1}};
    for (const Case& c : cases) {
        TextOutState t;
        t.stream = c.stream, t.voice = c.voice, t.skipped_pages = c.skipped_pages;
        Posted out;
        stream_text(t, one.data(), one.size(), names);
        stream_page_shown(t, &out, 0, 1, PagePass::Skipped, false);
        ASSERT_EQ(out.entries.size(), c.posted) << c.stream << c.voice << c.skipped_pages;
        if (c.posted) {
            EXPECT_TRUE(out.entries[0].skipped);
        }
        EXPECT_EQ(t.skipped, c.posted);
    }
}

TEST(StreamChoice, TheVoiceHearsACaptionThenEachNewFocus) {
    TextOutState t;
    t.voice = true;
    Posted out;
    DialogPanel panel;
    panel.caption = "終了";
    panel.count = 4;
    panel.controls[0].text = "はい";
    panel.controls[0].kind = PanelKind::Button;
    panel.controls[1].text = "いいえ";
    panel.controls[1].kind = PanelKind::Button;
    // This control is not a button, so its text is joined to the caption, while the buttons' texts
    // are left for the focus. The hidden one after it must not be heard at all.
    panel.controls[2].text = "終了しますか？";
    panel.controls[3].text = "隠れた文";
    panel.controls[3].visible = false;
    panel.focus = 1;
    stream_dialog(t, &out, &panel);
    stream_dialog(t, &out, &panel);  // redrawn, nothing moved
    panel.focus = 0;
    stream_dialog(t, &out, &panel);
    // A null panel means the dialog has closed. The remembered caption and focus are dropped, so
    // the next call speaks both again although the panel is unchanged.
    stream_dialog(t, &out, nullptr);
    stream_dialog(t, &out, &panel);  // opened again
    // Caption and focus at first, the moved focus, then caption and focus after reopening; the
    // redraw adds nothing.
    ASSERT_EQ(out.entries.size(), 5u);
    const ReadingKind kinds[] = {ReadingKind::Caption, ReadingKind::Focus, ReadingKind::Focus, ReadingKind::Caption,
                                 ReadingKind::Focus};
    const char* texts[] = {"終了、終了しますか？", "いいえ", "はい", "終了、終了しますか？", "はい"};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(out.entries[i].kind, kinds[i]) << i;
        EXPECT_EQ(out.text(i), texts[i]) << i;
        EXPECT_TRUE(out.entries[i].utf8);
    }

    // The option dialog (it has tabs): its caption alone.
    DialogPanel option;
    option.caption = "設定";
    option.count = 2;
    option.controls[0].kind = PanelKind::Tab;
    option.controls[0].text = "システム";
    option.controls[1].text = "文字表示速度";
    // No control has the focus, so no focus entry can follow the caption.
    option.focus = -1;
    // Closes the earlier dialog first, so the option dialog counts as newly opened.
    stream_dialog(t, &out, nullptr);
    stream_dialog(t, &out, &option);
    ASSERT_EQ(out.entries.size(), 6u);
    EXPECT_EQ(out.text(5), "設定");
    // Takes the option dialog's entry off again, so the choice entries below start at index 5.
    out.entries.pop_back();

    ChoiceItems items{};
    std::strcpy(items[0].data(), "A");
    std::strcpy(items[1].data(), "B");
    // Of the four calls two post: the first, and the last, which comes after the pointer left the
    // items. The repeat and the call without an item stay silent.
    stream_choice_focus(t, &out, items, 2, 1);
    stream_choice_focus(t, &out, items, 2, 1);
    stream_choice_focus(t, &out, items, 2, kReadingNoItem);
    stream_choice_focus(t, &out, items, 2, 1);
    ASSERT_EQ(out.entries.size(), 7u) << "an item once as the pointer comes onto it, again after it left";
    EXPECT_EQ(out.text(5), "B");
    EXPECT_FALSE(out.entries[5].utf8);

    // With only the stream on, a new item and a reopened dialog would both be news to the voice,
    // yet the entry count must stay at 7.
    t.voice = false;
    t.stream = true;
    stream_choice_focus(t, &out, items, 2, 0);
    stream_dialog(t, &out, nullptr);
    stream_dialog(t, &out, &panel);
    EXPECT_EQ(out.entries.size(), 7u) << "focus and captions are for the voice only";
}

}  // namespace
}  // namespace q
