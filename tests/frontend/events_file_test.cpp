/*
 * Runs scripts of timed input events through the parser and the schedule that plays them back.
 * Good scripts are turned into entries and compared in a compact text form, and bad ones must fail
 * with the file, the line and the reason. A subsystem can add verbs by passing a longer verb list
 * to the same parser. The last test feeds parsed entries to a schedule, which sends input events
 * to the headless window and answers to a separate queue as virtual time advances.
 */
#include "frontend/headless/events_file.h"

#include <gtest/gtest.h>

#include "common/temp_dir.h"
#include "frontend/headless/event_schedule.h"

namespace q {
namespace {

// A compact description of an entry: "ms:TYPE x y delta key id" or "ms:answer TEXT".
std::string describe(const TimedEntry& e) {
    std::string s = std::to_string(e.ms) + ":";
    if (e.kind == TimedKind::Answer) return s + "answer " + e.text;
    if (e.kind == TimedKind::Other) return s + e.verb + " " + e.text;
    // Indexed by the number of the event type, so the names must stay in the order of EventType. A
    // type added to the enum needs its name at the same place here, or later ones print wrongly or
    // read past the end.
    static const char* const kTypes[] = {"none", "move", "ldown", "lup",  "rdown", "rup",      "wheel",   "keydown",
                                         "keyup", "menu", "close", "paint", "focuslost", "focusgained", "minimized", "restored"};
    const Event& v = e.event;
    s += kTypes[int(v.type)];
    switch (v.type) {
        case EventType::Wheel: return s + " " + std::to_string(v.delta);
        case EventType::KeyDown:
        case EventType::KeyUp: return s + " " + key_name(v.key);
        case EventType::Menu: return s + " " + std::to_string(v.id);
        case EventType::Close:
        case EventType::FocusLost:
        case EventType::FocusGained: return s;
        // Mouse moves and buttons end up here, and so would a type with no case above; they print
        // their position.
        default: return s + " " + std::to_string(v.x) + " " + std::to_string(v.y);
    }
}

// Parses text that must be good and joins its entries with "|". EXPECT is used because ASSERT
// cannot return from a function that gives back a string; after a failure the caller still
// compares whatever was parsed.
std::string parse_ok(const std::string& text) {
    std::vector<TimedEntry> out;
    Status status;
    EXPECT_TRUE((status = parse_events_text(text, "e.txt", standard_event_verbs(), out))) << text << ": " << status.message();
    std::string all;
    for (const TimedEntry& e : out) all += (all.empty() ? "" : "|") + describe(e);
    return all;
}

// One line can give several entries: a click becomes move, down and up at the same millisecond,
// and a key without down or up becomes both. Entries are sorted by time and equal times keep their
// order in the file, so menu 11 stays before menu 12 at 100. The largest time is 4294967295, the
// top of 32 bits. An answer keeps its inner spaces but loses the comment and the spaces before it.
TEST(EventsFile, GoodLines) {
    struct Case {
        const char* text;
        const char* entries;
    } cases[] = {
        {"100 click 320 240", "100:move 320 240|100:ldown 320 240|100:lup 320 240"},
        {"5 rclick 0 479", "5:move 0 479|5:rdown 0 479|5:rup 0 479"},
        {"7 lbutton down 639 0\n8 lbutton up 1 2", "7:ldown 639 0|8:lup 1 2"},
        {"9 rbutton down 3 4\n9 rbutton up 3 4", "9:rdown 3 4|9:rup 3 4"},
        {"0 move 10 20", "0:move 10 20"},
        {"1 wheel -120\n2 wheel +240", "1:wheel -120|2:wheel 240"},
        {"3 key Enter", "3:keydown Enter|3:keyup Enter"},
        {"3 key Ctrl down\n4 key Ctrl up", "3:keydown Ctrl|4:keyup Ctrl"},
        {"1 key Space\n1 key Esc\n1 key Home\n1 key End up\n1 key PageUp up\n1 key PageDown up\n1 key Alt up\n"
         "1 key F4 up",
         "1:keydown Space|1:keyup Space|1:keydown Esc|1:keyup Esc|1:keydown Home|1:keyup Home|1:keyup End|"
         "1:keyup PageUp|1:keyup PageDown|1:keyup Alt|1:keyup F4"},
        {"50 menu 17", "50:menu 17"},
        {"60 close", "60:close"},
        {"70 focus lost\n80 focus gained", "70:focuslost|80:focusgained"},
        {"70 answer yes\n71 answer はい (Y)  # comment", "70:answer yes|71:answer はい (Y)"},
        {"# only a comment\n\n   \n\t200 close   # trailing\r\n", "200:close"},
        {"300 close\n100 menu 11\n100 menu 12\n200 key Esc down", "100:menu 11|100:menu 12|200:keydown Esc|300:close"},
        {"4294967295 close", "4294967295:close"},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_ok(c.text), c.entries) << c.text;
}

TEST(EventsFile, BadLinesFailWithFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"click 1 2", "e.txt:1: expected the time in milliseconds first, not \"click\""},
        {"\n\n-5 close", "e.txt:3: expected the time"},
        {"4294967296 close", "e.txt:1: expected the time"},
        {"10ms close", "e.txt:1: expected the time"},
        {"10", "e.txt:1: expected a verb"},
        {"10 jump 1 2", "e.txt:1: unknown verb \"jump\""},
        {"10 Click 1 2", "e.txt:1: unknown verb \"Click\""},
        {"10 click 1", "e.txt:1: expected \"MS click X Y\""},
        {"10 click 1 2 3", "e.txt:1: expected \"MS click X Y\""},
        {"10 click 640 0", "e.txt:1: x must be a number from 0 to 639"},
        {"10 click 0 480", "e.txt:1: y must be a number from 0 to 479"},
        {"10 move -1 0", "e.txt:1: x must be"},
        {"10 move 1x 0", "e.txt:1: x must be"},
        {"10 lbutton press 1 2", "e.txt:1: expected down or up"},
        {"10 rbutton down 1", "e.txt:1: expected \"MS rbutton down|up X Y\""},
        {"10 wheel", "e.txt:1: expected \"MS wheel DELTA\""},
        {"10 wheel 0", "e.txt:1: the wheel delta must be"},
        {"10 wheel 40000", "e.txt:1: the wheel delta must be"},
        {"10 key", "e.txt:1: expected \"MS key NAME\""},
        {"10 key Tab", "e.txt:1: unknown key \"Tab\""},
        {"10 key enter", "e.txt:1: unknown key"},
        {"10 key Enter hold", "e.txt:1: expected down or up after the key name"},
        {"10 key Enter down now", "e.txt:1: expected \"MS key NAME\""},
        {"10 menu", "e.txt:1: expected \"MS menu ID\""},
        {"10 menu 65536", "e.txt:1: the menu identifier must be"},
        {"10 close now", "e.txt:1: expected \"MS close\""},
        {"10 focus away", "e.txt:1: expected \"MS focus lost|gained\""},
        {"10 answer   # nothing", "e.txt:1: expected \"MS answer BUTTON\""},
        {"1 close\n2 close\n3 bogus", "e.txt:3: unknown verb"},
    };
    for (const Case& c : cases) {
        std::vector<TimedEntry> out;
        Status status;
        EXPECT_FALSE((status = parse_events_text(c.text, "e.txt", standard_event_verbs(), out))) << c.text;
        // Only the start of the message is compared, so an expected text may stop before the part
        // that varies.
        EXPECT_EQ(status.message().rfind(c.error, 0), 0u) << c.text << " -> " << status.message();
        // A failure must leave no entries at all, even in the last case, where two good lines come
        // before the bad one.
        EXPECT_TRUE(out.empty());
    }
}

// A verb a subsystem adds: "MS text WORDS" keeps the rest of the line.
Status parse_text_verb(const VerbLine& line, const TimedEntry& base, std::vector<TimedEntry>& out) {
    // Copying the base keeps the time and line number the parser has already read. The verb is not
    // set here, yet describe() prints it, so the parser supplies it.
    TimedEntry e = base;
    e.kind = TimedKind::Other;
    e.text.assign(line.rest);
    out.push_back(e);
    return {};
}

TEST(EventsFile, AddedVerbsJoinTheStandardOnes) {
    // The additions go into a copy of the standard list, so the standard verbs stay as they were
    // and the last check can show that "text" is unknown without the extra entry.
    std::vector<EventVerb> verbs(standard_event_verbs().begin(), standard_event_verbs().end());
    verbs.push_back({"text", parse_text_verb});
    std::vector<TimedEntry> out;
    Status status;
    ASSERT_TRUE((status = parse_events_text("5 text 山田 太郎\n1 close", "e", verbs, out))) << status.message();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(describe(out[1]), "5:text 山田 太郎");
    EXPECT_EQ(out[1].line, 1);
    EXPECT_FALSE((status = parse_events_text("5 text x", "e", standard_event_verbs(), out)));
}

TEST(EventsFile, LoadNamesTheFile) {
    test::TempDir dir;
    std::vector<TimedEntry> out;
    Status status;
    // A file that cannot be read fails with its path and no line number, while a bad line adds its
    // number after the path, here 2.
    EXPECT_FALSE((status = load_events_file(dir / "none.txt", standard_event_verbs(), out)));
    EXPECT_EQ(status.message(), dir / "none.txt" + ": cannot be read: is missing");
    dir.write("ev.txt", "1 close\n2 wheel x\n");
    EXPECT_FALSE((status = load_events_file(dir / "ev.txt", standard_event_verbs(), out)));
    EXPECT_EQ(status.message().rfind(dir / "ev.txt:2: ", 0), 0u) << status.message();
}

TEST(EventSchedule, DeliversEntriesAsTimeReachesThem) {
    std::vector<TimedEntry> entries;
    Status status;
    // The click makes three entries at 10 ms, the answer one at 20 ms, and the close and menu two
    // at 30 ms, six in all.
    ASSERT_TRUE((status = parse_events_text("10 click 5 6\n20 answer no\n30 close\n30 menu 11", "e", standard_event_verbs(),
                                  entries)));
    VirtualTime time;
    HeadlessWindow window(time);
    AnswerQueue answers;
    EventSchedule schedule(std::move(entries));
    EXPECT_EQ(schedule.deliver_due(9, window, answers), 0u);
    EXPECT_EQ(schedule.next_ms(), 10u);
    // By 25 ms four entries are due, but the window gets only the three mouse events; the fourth
    // is the answer and goes to the queue.
    EXPECT_EQ(schedule.deliver_due(25, window, answers), 4u);
    Event e;
    const EventType expected[] = {EventType::MouseMove, EventType::LButtonDown, EventType::LButtonUp};
    for (EventType t : expected) {
        ASSERT_TRUE(window.poll_event(e));
        EXPECT_EQ(e.type, t);
    }
    EXPECT_FALSE(window.poll_event(e));
    EXPECT_EQ(answers.take(), "no");
    // An entry is due when the time equals its own, so both entries at 30 ms go out now and the
    // schedule is done.
    EXPECT_EQ(schedule.deliver_due(30, window, answers), 2u);
    EXPECT_TRUE(schedule.done());
    ASSERT_TRUE(window.poll_event(e));
    EXPECT_EQ(e.type, EventType::Close);
    // The close came first in the text at the same time, so the menu event has to follow it.
    ASSERT_TRUE(window.poll_event(e));
    EXPECT_EQ(e.id, 11);
}

}  // namespace
}  // namespace q
