// The text as the player reads it, from whole headless runs: one entry per page
// when it is shown, in order and once, equal to the backlog's pages; nothing
// for the backlog, a redraw or pages passed while fast-forwarding (unless
// asked); choice menus with their items and the pick; stdout, the JSON-lines
// file and the speech log; refused outputs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/demo_game.h"
#include "support/run_program.h"

namespace q {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Twelve pages (a speaker, a name code, a line break and a colour change among
// them), a question with a choice and the page after it.
constexpr const char* kStory = R"(    name "案内"
    text "一ページ目です。"
    page_wait
    text "\N{0}さん、二ページ目。"
    page_wait
    text "三ページ目、\n二行目の\c{255,0,0}赤\c{}い字。"
    page_wait
    text "四ページ目。"
    page_wait
    text "五ページ目。"
    page_wait
    text "六ページ目。"
    page_wait
    text "七ページ目。"
    page_wait
    text "八ページ目。"
    page_wait
    text "九ページ目。"
    page_wait
    text "十ページ目。"
    page_wait
    text "十一ページ目。"
    page_wait
    text "十二ページ目。"
    page_wait
    text "どちらへ？"
    choice 170, ["右へ", "左へ"]
    text "選びました。"
    page_wait
done:
    wait_noclick 1000000
    jump done
)";

std::vector<json> json_lines(const fs::path& p) {
    std::vector<json> out;
    std::istringstream in(test::read_text(p));
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(json::parse(line));
    return out;
}

std::vector<std::string> text_lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class TextStream : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test::fresh_temp_dir("textstream");
        disc0 = test::make_demo_game(dir / "game", kStory);
        // The choice's hover and select sounds.
        fs::copy(test::demo_disc0() / "MSE", disc0 / "MSE", fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir); }

    test::ProgramResult run(const std::string& events, uint32_t until, std::vector<std::string> extra,
                            const std::string& tag = "run") {
        std::ofstream(dir / (tag + ".events")) << events;
        test::ProgramRun r;
        r.program = test::program_path("quelon34");
        r.args = {"--headless", "--game", disc0.string(), "--registry", (dir / "game/registry.reg").string(),
                  "--events", (dir / (tag + ".events")).string(), "--until", std::to_string(until),
                  "--dump", (dir / (tag + ".json")).string(), "--save-dir", (dir / "saves").string()};
        r.args.insert(r.args.end(), extra.begin(), extra.end());
        return test::run_program(r);
    }
    json dump(const std::string& tag = "run") { return json::parse(test::read_text(dir / (tag + ".json"))); }

    fs::path dir, disc0;
};

// Ten clicks, with the backlog opened and left, a screenshot and a wait on a
// still page between them.
constexpr const char* kTenClicks =
    "1000 key Enter\n2000 key Enter\n3000 key Enter\n3500 wheel 120\n3700 wheel 120\n3900 key Enter\n"
    "5000 key Enter\n6000 key Enter\n7000 key Enter\n7500 key PageUp\n7700 key PageDown\n8000 key Enter\n"
    "9000 key Enter\n10000 key Enter\n11000 key Enter\n";

// Enter once a second from 1 s, `n` times.
std::string enters(int n) {
    std::string events;
    for (int i = 0; i < n; ++i) events += std::to_string(1000 + 1000 * i) + " key Enter\n";
    return events;
}

TEST_F(TextStream, TenClicksGiveTheBacklogsPagesInOrderOnceEachThenThePageShown) {
    const fs::path out = dir / "lines.jsonl";
    test::ProgramResult r =
        run(kTenClicks, 12500, {"--text-out", out.string(), "--screenshot", "11500:" + (dir / "s.png").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const json d = dump();
    const json& pages = d["backlog"]["pages"];
    ASSERT_EQ(pages.size(), 10u) << "ten clicks push ten pages";
    const std::vector<json> entries = json_lines(out);
    ASSERT_EQ(entries.size(), 11u) << "the ten pages left behind and the one on screen, each once";
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        const json& e = entries[i];
        EXPECT_EQ(e["type"], "page");
        EXPECT_EQ(e["scenario"], 0);
        EXPECT_EQ(e["message"], i) << "the scenario's message numbers, in order";
        EXPECT_EQ(e["skipped"], false);
        const json& shown = i < 10 ? pages[i] : d["message"];
        EXPECT_EQ(e["text"], shown["text"]);
        EXPECT_EQ(e["speaker"], shown["name"]) << "the name the window shows with the page";
    }
    EXPECT_EQ(entries[0]["speaker"], "案内");
    EXPECT_EQ(entries[2]["text"], "三ページ目、\n二行目の赤い字。") << "a line break kept, the colour codes left out";
    EXPECT_EQ(entries[1]["text"].get<std::string>().find("\\N"), std::string::npos);
}

TEST_F(TextStream, AChoiceGivesItsItemsThenThePick) {
    const std::string events = enters(12) + "14000 click 320 220\n";
    const fs::path out = dir / "lines.jsonl";
    test::ProgramResult r = run(events, 15500, {"--text-out", out.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<json> entries = json_lines(out);
    ASSERT_EQ(entries.size(), 16u);
    EXPECT_EQ(entries[12]["text"], "どちらへ？") << "the question goes out as the choice takes its page";
    EXPECT_EQ(entries[13], json::parse(R"({"type":"choice","scenario":0,"items":["右へ","左へ"]})"));
    EXPECT_EQ(entries[14], json::parse(R"({"type":"pick","scenario":0,"items":["右へ","左へ"],"picked":0,"item":"右へ"})"));
    EXPECT_EQ(entries[15]["text"], "選びました。");
    EXPECT_EQ(dump()["variables"].dump().find("\"-1\""), std::string::npos);
}

// Pages read in a first run are passed while fast-forwarding in the second:
// they go out only when asked for, marked; the first unread page stops the skip
// and goes out as shown.
TEST_F(TextStream, PagesPassedWhileFastForwardingGoOutOnlyWhenAsked) {
    ASSERT_EQ(run(enters(5), 6000, {}, "first").status, 0);

    const std::string skip = "300 menu 14\n";
    const fs::path plain = dir / "plain.jsonl", marked = dir / "marked.jsonl";
    fs::copy(dir / "saves", dir / "read", fs::copy_options::recursive);
    test::ProgramResult a = run(skip, 3000, {"--text-out", plain.string()}, "plain");
    ASSERT_EQ(a.status, 0) << a.err;
    // The second skip starts from the same pages read.
    fs::remove_all(dir / "saves");
    fs::copy(dir / "read", dir / "saves", fs::copy_options::recursive);
    test::ProgramResult b = run(skip, 3000, {"--text-out", marked.string(), "--text-out-skipped"}, "marked");
    ASSERT_EQ(b.status, 0) << b.err;

    const std::vector<json> shown = json_lines(plain);
    ASSERT_FALSE(shown.empty());
    const json d = dump("plain");
    EXPECT_GE(d["backlog"]["pages"].size(), 5u) << "the skip passed the pages read before";
    // The first page is on screen before the skip starts; then only the page that stopped it.
    ASSERT_EQ(shown.size(), 2u) << test::read_text(plain);
    EXPECT_EQ(shown[0]["message"], 0);
    EXPECT_EQ(shown[1]["text"], d["message"]["text"]) << "the unread page that ended the skip";
    EXPECT_EQ(d["skip"]["menu"], false);

    const std::vector<json> all = json_lines(marked);
    ASSERT_EQ(all.size(), shown.size() + d["backlog"]["pages"].size() - 1) << test::read_text(marked) << d["backlog"].dump();
    for (size_t i = 1; i + 1 < all.size(); ++i) EXPECT_EQ(all[i]["skipped"], true) << i;
    EXPECT_EQ(all.back()["skipped"], false);
}

TEST_F(TextStream, StdoutHasALineAPageAndTheSpeechLogWhatIsSaid) {
    const std::string events = enters(12) + "14000 move 320 250\n14500 click 320 220\n";
    const fs::path speech = dir / "speech.txt";
    test::ProgramResult r = run(events, 16000, {"--text-out", "stdout", "--speech-log", speech.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> out = text_lines(r.out);
    ASSERT_EQ(out.size(), 16u) << r.out;
    EXPECT_EQ(out[0], "案内: 一ページ目です。");
    EXPECT_EQ(out[2], "案内: 三ページ目、 二行目の赤い字。") << "a page is one line";
    EXPECT_EQ(out[13], "[choice] 右へ / 左へ");
    EXPECT_EQ(out[14], "[picked] 右へ");

    const std::vector<std::string> said = text_lines(test::read_text(speech));
    ASSERT_EQ(said.size(), 17u) << test::read_text(speech);
    EXPECT_EQ(said[0], "読み上げをオンにしました") << "self-voicing says it is on first";
    EXPECT_EQ(said[1], "案内、一ページ目です。") << "the speaker, then the text";
    EXPECT_EQ(said[13], "案内、どちらへ？");
    EXPECT_EQ(said[14], "選択肢、右へ、左へ");
    EXPECT_EQ(said[15], "左へ") << "the item the pointer moves onto";
    EXPECT_EQ(said[16], "案内、選びました。");
}

// Page Down and Page Up (the arrows and the pad's up and down in the window)
// move over a choice menu's items, each said as it is reached; Enter picks the
// one highlighted; the pointer moving takes the highlight back.
TEST_F(TextStream, TheKeysMoveOverAChoiceAndEnterPicksWhatIsSaid) {
    const std::string events = enters(12) + "14000 key PageDown\n14300 key PageDown\n14600 key PageDown\n"
                                            "14900 key PageUp\n15200 key Enter\n";
    const fs::path speech = dir / "speech.txt", out = dir / "lines.jsonl";
    test::ProgramResult r = run(events, 16500, {"--text-out", out.string(), "--speech-log", speech.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> said = text_lines(test::read_text(speech));
    ASSERT_GE(said.size(), 20u) << test::read_text(speech);
    EXPECT_EQ(said[14], "選択肢、右へ、左へ");
    EXPECT_EQ(said[15], "右へ") << "from none, the first item";
    EXPECT_EQ(said[16], "左へ");
    EXPECT_EQ(said[17], "右へ") << "round from the last";
    EXPECT_EQ(said[18], "左へ") << "and back up";
    const std::vector<json> entries = json_lines(out);
    ASSERT_EQ(entries.size(), 16u);
    EXPECT_EQ(entries[14]["type"], "pick");
    EXPECT_EQ(entries[14]["item"], "左へ");
    EXPECT_EQ(dump()["backlog"]["pages"].size(), 13u) << "the keys paged no backlog while the menu was open";

    const std::string pointer = enters(12) + "14000 key PageDown\n14300 move 320 250\n14600 key Enter\n15000 click 320 220\n";
    test::ProgramResult p = run(pointer, 16000,
                                {"--speech-log", (dir / "pointer.txt").string(), "--text-out", (dir / "pointer.jsonl").string()},
                                "pointer");
    ASSERT_EQ(p.status, 0) << p.err;
    const std::vector<std::string> heard = text_lines(test::read_text(dir / "pointer.txt"));
    ASSERT_GE(heard.size(), 17u);
    EXPECT_EQ(heard[15], "右へ");
    EXPECT_EQ(heard[16], "左へ") << "the pointer took the highlight";
    const std::vector<json> picked = json_lines(dir / "pointer.jsonl");
    ASSERT_EQ(picked.size(), 16u);
    EXPECT_EQ(picked[14]["item"], "右へ") << "Enter picks only what the keys highlighted; the click picked";
}

// A game saved in one run and loaded in the next: the page the restored game
// shows goes out once; neither the save, the load screen nor the backlog the
// load brings back adds a page.
TEST_F(TextStream, ALoadGivesOnlyThePageItShows) {
    const char* story = R"(    allow_saving
    result V[10005]
    add 1
    if V[10005] != 1 else first
    text "二回目の最初のページ"
    page_wait
    text "二回目の次のページ"
    page_wait
    jump done
first:
    text "保存するページ"
    page_wait
    text "保存の後のページ"
    page_wait
done:
    wait_noclick 1000000
    jump done
)";
    disc0 = test::make_demo_game(dir / "saving", story);
    fs::copy(test::demo_disc0() / "MSE", disc0 / "MSE", fs::copy_options::recursive);
    const std::pair<const char*, const char*> screens[] = {
        {"SEEN0900.TXT", "    write_slot 3\n    end\n"}, {"SEEN0901.TXT", "    load_slot 3, \"black\", 2\n    wait 1000\n    end\n"}};
    for (const auto& [file, source] : screens) {
        std::ofstream(dir / "screen.qs") << source;
        test::ProgramRun a;
        a.program = test::program_path("qtool");
        a.args = {"asm", "-o", (disc0 / "TXT" / file).string(), (dir / "screen.qs").string()};
        ASSERT_EQ(test::run_program(a).status, 0);
    }
    const fs::path first = dir / "first.jsonl", second = dir / "second.jsonl";
    test::ProgramResult a = run("1500 menu 15\n3500 key Enter\n", 5000, {"--text-out", first.string()}, "first");
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(dump("first")["save"]["slots"].size(), 1u) << "the first run saved";
    test::ProgramResult b = run("1500 menu 16\n", 6000, {"--text-out", second.string()}, "second");
    ASSERT_EQ(b.status, 0) << b.err;
    ASSERT_EQ(dump("second")["save"]["restores"], 1);

    // The saved game goes on after the page that waited when it was saved.
    const std::string shown = dump("second")["message"]["text"];
    EXPECT_EQ(shown, "保存の後のページ");
    std::vector<std::string> texts;
    for (const json& e : json_lines(second)) texts.push_back(e["type"].get<std::string>() + ":" + e.value("text", ""));
    const std::vector<std::string> want = {"page:二回目の最初のページ", "page:" + shown};
    EXPECT_EQ(texts, want) << test::read_text(second);
}

// A return to the title while a long page is still being revealed: the page
// never waited, so it never went out, and the title's page that follows goes
// out alone.
TEST_F(TextStream, APageLeftUnfinishedByATitleReturnAddsNothingToTheNext) {
    disc0 = test::make_demo_game(dir / "titled", "    text \"タイトル\"\n    page_wait\n    jump_scenario 5\n");
    std::string long_page;
    for (int i = 0; i < 10; ++i) long_page += "あいうえおかきくけこ";
    std::ofstream(dir / "five.qs") << "    text \"" << long_page << "\"\n    page_wait\n    end\n";
    test::ProgramRun a;
    a.program = test::program_path("qtool");
    a.args = {"asm", "-o", (disc0 / "TXT/SEEN0005.TXT").string(), (dir / "five.qs").string()};
    ASSERT_EQ(test::run_program(a).status, 0);
    const fs::path out = dir / "lines.jsonl";
    test::ProgramResult r = run("1000 key Enter\n1500 key Esc\n1700 dialog はい\n", 6000, {"--text-out", out.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_GE(dump()["title_returns"], 1) << dump()["title_returns"].dump();
    std::vector<std::string> texts;
    for (const json& e : json_lines(out)) texts.push_back(e["text"]);
    EXPECT_EQ(texts, (std::vector<std::string>{"タイトル", "タイトル"})) << test::read_text(out);
}

TEST_F(TextStream, OutputsThatCannotBeUsedAreRefusedWithTheReason) {
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    } cases[] = {
        {{"--text-out", "ws://0.0.0.0:6677"}, "loopback address 127.0.0.1 only"},
        {{"--text-out", "ws://192.168.1.5:6677"}, "loopback address 127.0.0.1 only"},
        {{"--text-out", "ws://127.0.0.1:0"}, "port must be a number from 1 to 65535"},
        {{"--text-out", "lines.txt"}, "not a text output"},
        {{"--text-out", (dir / "no/such/folder/x.jsonl").string()}, "cannot open the text stream's file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        test::ProgramResult r = run("", 500, c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace q
