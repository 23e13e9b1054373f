/*
 * Runs the disc commands 0x2D, 0x2E and 0x36 from small scripts and checks the variables, the save
 * file and the present bit they leave. The two queries carry no destination operand: a preceding
 * 0x10 names the variable that gets the answer, so a query costs two steps. The switch command
 * compares its operand with the engine's current disc, which the fixture sets to 0.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/resources/registry_paths.h"
#include "script/flow_fixture.h"

namespace q {
namespace {

using test::FlowEngine;
using test::Script;

TEST(DiscCommands, InstalledQueryAnswersIntoTheResultVariable) {
    FlowEngine t;
    std::strcpy(t.eng->res.config.registry_key.data(), "Software\\Studio Quelon\\TEST");
    std::string key = game_registry_key(t.eng->res.config);
    t.eng->res.registry.set_dword(key, "Install GAME2", 1);
    t.eng->res.registry.set_dword(key, "Install GAME3", 0);
    t.start(Script().op(0x10).u16(1).op(0x2D).var_ref(9).op(0x10).u16(2).op(0x2D).byte(3)
                .op(0x10).u16(3).op(0x2D).byte(5));
    t.var(9) = 2;
    // Starting from 7 shows that the 0 for disc 5 is really written, not left over.
    t.var(3) = 7;
    t.step(6);
    EXPECT_EQ(t.var(1), 1);
    EXPECT_EQ(t.var(2), 0);
    EXPECT_EQ(t.var(3), 0) << "discs other than 1-4 are not installed";
    EXPECT_TRUE(t.boxes.shown.empty());
}

TEST(DiscCommands, InDriveQueryComparesTheIdentityByte) {
    struct Case {
        int ctx;
        bool file;
        uint8_t n;
        int32_t expected;
    } cases[] = {
        {kMainContext, true, 3, 1},
        {kMainContext, true, 2, 2},
        {kMainContext, false, 3, 0},
        {kSecondaryContext, true, 9, 1},  // the secondary context compares the first byte
    };
    for (const Case& c : cases) {
        FlowEngine t;
        t.eng->res.paths.cd = t.folder.root() + "cd/";
        // The first byte is 9 and the fourth is 3, so the contexts need different operands to get
        // a 1.
        if (c.file) test::write_all(t.folder.root() + "cd/QUELON34.ENV", {9, 0, 0, 3});
        t.start(Script().op(0x0D), 1);
        t.start(Script().op(0x10).u16(4).op(0x2E).byte(c.n), 2, c.ctx);
        t.var(4) = 55;
        t.step(2, c.ctx);
        EXPECT_EQ(t.var(4), c.expected) << "ctx " << c.ctx << " n " << int(c.n);
    }
}

TEST(DiscCommands, SwitchingToTheCurrentDiscTouchesNoFile) {
    FlowEngine t;
    t.create_save();
    uint32_t writes = t.eng->res.system_save.writes;
    t.start(Script().op(0x36).byte(0));
    uint32_t bit = t.eng->game.present_bit;
    t.step();
    EXPECT_EQ(t.eng->res.system_save.writes, writes);
    EXPECT_EQ(t.eng->game.present_bit, 1 - bit);
}

TEST(DiscCommands, SwitchingDiscsWritesTheSettingsFirst) {
    FlowEngine t;
    t.create_save();
    t.eng->res.system_save.settings.text_speed = 66;
    t.start(Script().op(0x36).byte(2));
    t.step();
    // 66 was set only in memory after the save was created, so finding it at byte 16 proves the
    // command wrote the file.
    EXPECT_EQ(test::read_all(t.folder.save_file(0))[16], 66);
    EXPECT_EQ(t.eng->res.paths.disc, 2);
}

}  // namespace
}  // namespace q
