/*
 * Writes values into a UserSettings through set_user_setting and reads them back through
 * user_setting and through the struct's own fields. It also covers the settings that hold no
 * number, which read as 0 and leave the struct as it was, and set_font_face, which has to fit a
 * name into a fixed array. Each test starts from a zeroed struct.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/resources/user_settings.h"

namespace q {
namespace {

using S = OptionSetting;

// Each setting lands in its own field, clamped to its range; a switch stores 1
// for any value but 0.
TEST(UserSettingsTable, EachSettingLandsInItsOwnFieldWithinItsRange) {
    struct Case { S setting; int32_t given, stored; };
    const Case cases[] = {
        {S::SkipUnread, 7, 1},  {S::ChoiceInSkip, -3, 1}, {S::Startup, 9, 2},    {S::Snow, 0, 0},
        {S::TextSpeed, 101, 100}, {S::AutoSpeed, 42, 42}, {S::Red, 300, 255},    {S::Green, 254, 254},
        {S::Blue, -1, 0},       {S::Opacity, 99, 99},     {S::Master, 70000, 65535}, {S::Wave, 65534, 65534},
        {S::Bgm, 10001, 10000}, {S::Effect, 9999, 9999},  {S::Voice, 5, 5},      {S::Ducking, 2, 1},
    };
    UserSettings s{};
    // All writes come before the first read, so a setting that spilled into another's field would
    // spoil a value checked below.
    for (const Case& c : cases) set_user_setting(s, c.setting, c.given);
    for (const Case& c : cases) EXPECT_EQ(user_setting(s, c.setting), c.stored) << int(c.setting);
    // Reading the fields by name catches a setter and getter that agree on the same wrong field,
    // which the round trip above would pass.
    EXPECT_EQ(s.skip_unread, 1);
    EXPECT_EQ(s.choice_in_skip, 1);
    EXPECT_EQ(s.startup_display, 2);
    EXPECT_EQ(s.snow_animated, 0);
    EXPECT_EQ(s.text_speed, 100);
    EXPECT_EQ(s.auto_speed, 42);
    EXPECT_EQ(s.bg_red, 255);
    EXPECT_EQ(s.bg_green, 254);
    EXPECT_EQ(s.bg_blue, 0);
    EXPECT_EQ(s.bg_opacity, 99);
    EXPECT_EQ(s.master_volume, 65535u);
    EXPECT_EQ(s.wave_volume, 65534u);
    EXPECT_EQ(s.bgm_volume, 10000);
    EXPECT_EQ(s.effect_volume, 9999);
    EXPECT_EQ(s.voice_volume, 5);
    EXPECT_EQ(s.voice_ducking, 1);
}

TEST(UserSettingsTable, SettingsWithoutANumberChangeNothing) {
    const UserSettings before{};
    for (S which : {S::None, S::Font, S::Scale, S::Filter, S(200)}) {
        UserSettings s{};
        set_user_setting(s, which, 5);
        EXPECT_EQ(user_setting(s, which), 0) << int(which);
        EXPECT_EQ(std::memcmp(&s, &before, sizeof s), 0) << int(which);
    }
}

TEST(UserSettingsTable, AFontFaceIsCutToFitAndEndsInAZero) {
    UserSettings s{};
    set_font_face(s, std::string(300, 'x'));
    // The view stops at the first zero, so 300 letters must come back as size() - 1 of them.
    EXPECT_EQ(std::string_view(s.font_face.data()), std::string(s.font_face.size() - 1, 'x'));
    set_font_face(s, "MS Gothic");
    EXPECT_EQ(std::string_view(s.font_face.data()), "MS Gothic") << "the longer face before leaves nothing behind";
}

}  // namespace
}  // namespace q
