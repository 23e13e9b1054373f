/*
 * Pins down the texts shown at start-up and the state of the menu strip. The DirectX checks
 * compare the message chosen for a probe code, while the menu tests build the strip with init_menu
 * and then call the refresh functions, which rewrite an item's text or enabled flag in place.
 * Items are reached by position, so init_menu has to run first and its order matters to the later
 * checks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/session/menu.h"
#include "engine/script/menu_refresh.h"
#include "engine/shell/shell_state.h"
#include "engine/shell/startup.h"

namespace q {
namespace {

// rfind with position 0 can match only at the start, so a result of 0 means that the message
// begins with that line. Code 0 gives the "not installed" wording, while 0x100 and 0x300 share the
// one that names version 5.
TEST(Startup, DirectXMessageDependsOnTheProbeCode) {
    const std::string not_installed = directx_missing_text(0);
    const std::string not_five = directx_missing_text(0x100);
    EXPECT_EQ(not_installed.rfind("ＤｉｒｅｃｔＸがインストールされていません。\n", 0), 0u);
    EXPECT_EQ(not_five.rfind("ＤｉｒｅｃｔＸ５がインストールされていません。\n", 0), 0u);
    EXPECT_EQ(std::string(directx_missing_text(0x300)), not_five);
    const std::string tail = "このゲームをお楽しみになるには、ＤｉｒｅｃｔＸ５以上が必要です。";
    EXPECT_EQ(not_installed.substr(not_installed.size() - tail.size()), tail);
}

TEST(Menu, InitialItems) {
    SessionState session;
    init_menu(session);
    struct Expect { int id; const char* text; bool enabled; } items[] = {
        {11, "終了(&X)", true},  {12, "ﾀｲﾄﾙ(&T)", false}, {13, "ﾌﾙｽｸﾘｰﾝ(&W)", true},        {14, "早送り(&G)", true},
        {15, "ｾｰﾌﾞ(&S)", false}, {16, "ﾛｰﾄﾞ(&L)", false}, {17, "ｵｰﾄ/[ﾏﾆｭｱﾙ](&A)", true},
        {30, "ﾃｷｽﾄ(&C)", true}, {31, "読上(&V)", true}, {18, "設定(&O)", true},
    };
    // The loop below indexes ten entries, so a different count has to stop the test here.
    ASSERT_EQ(session.menu.count, 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(session.menu.items[size_t(i)].id, items[i].id);
        EXPECT_EQ(session.menu.items[size_t(i)].text, items[i].text);
        EXPECT_EQ(session.menu.items[size_t(i)].enabled, items[i].enabled);
        EXPECT_EQ(session.menu.items[size_t(i)].right_aligned, i == 9);
    }
    // Brackets mark the active side of a two-way item: manual at first, auto once auto_mode is
    // set. The id stays 17, as only the text is rewritten.
    session.auto_mode = true;
    refresh_auto_item(session);
    EXPECT_EQ(session.menu.items[6].text, "[ｵｰﾄ]/ﾏﾆｭｱﾙ(&A)");
    EXPECT_EQ(session.menu.items[6].id, 17);
    refresh_reading_items(session, true, false);
    EXPECT_EQ(session.menu.items[7].text, "[ﾃｷｽﾄ](&C)");
    EXPECT_EQ(session.menu.items[8].text, "読上(&V)");
}

}  // namespace
}  // namespace q

namespace q {
namespace {

TEST(Menu, TitleItemFollowsTheScenarioAndTheRequests) {
    auto eng = std::make_unique<Engine>();
    init_menu(eng->session);
    eng->res.config.text.title_scenario = 7;
    // The excluded scenarios tried below include the first value, 20, and the last of the ten,
    // 9999.
    eng->res.config.no_title_scenarios = {20, 21, 0, 0, 0, 0, 0, 0, 0, 9999};
    struct Case {
        uint16_t scenario;
        bool secondary, backlog, request;
        bool enabled;
    } cases[] = {
        {7, false, false, false, false},    {20, false, false, false, false}, {9999, false, false, false, false},
        {0, false, false, false, false},    {5, false, false, false, true},   {5, true, false, false, false},
        {5, false, true, false, false},     {5, false, false, true, false},
    };
    // The engine is reused, so each case sets all four inputs and nothing carries over from the
    // one before. Only scenario 5 with every flag clear enables the item; the last three cases
    // each add one flag to it, which shows that any one of them is enough to disable it.
    for (const Case& c : cases) {
        eng->script.contexts[0].scenario = c.scenario;
        eng->script.contexts[kSecondaryContext].active = c.secondary;
        eng->text.backlog.open = c.backlog;
        eng->game.title_return_request = c.request;
        refresh_title_item(*eng);
        EXPECT_EQ(eng->session.menu.items[1].enabled, c.enabled) << c.scenario;
    }
}

}  // namespace
}  // namespace q
