// A movie that cannot be played ends at once without a box, as the game
// expects, but the player's reason (a playlist, a URL file, a picture too
// large, a missing file) is told on stderr and kept for the dump.
#include <gtest/gtest.h>

#include "common/temp_dir.h"
#include "engine/movie/movie_service.h"

namespace q {
namespace {

// A player that refuses every file, as FFmpeg's reader refuses a playlist.
struct RefusingPlayer final : MoviePlayer {
    Status open(const std::string& path) override { return error_at(path, "a playlist, not a movie"); }
    void play(AudioDevice*, int32_t) override {}
    void set_volume(int32_t) override {}
    bool ended() override { return true; }
    void rewind() override {}
    void stop() override {}
    int64_t frame_shown() override { return -1; }
};

TEST(MovieService, ARefusedMovieEndsAtOnceAndItsReasonIsTold) {
    test::TempDir dir;
    dir.write("Mov/LIST.MPG", "#EXTM3U\n");
    struct Case {
        const char* name;
        std::string reason;
    } cases[] = {{"list.mpg", dir.path() + "Mov/LIST.MPG: a playlist, not a movie"},
                 {"none.mpg", dir.path() + "Mov/none.mpg: is missing"}};
    for (const Case& c : cases) {
        RefusingPlayer player;
        MovieState m;
        ReportLog reports;
        request_movie(m, c.name, {.loop = false, .not_skippable = true, .script_waits = true});
        testing::internal::CaptureStderr();
        serve_movie(m, &player, dir.path() + "Mov/", MovieSoundOut{}, reports);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(m.playing) << c.name;
        EXPECT_FALSE(m.script_waits) << c.name << ": the script goes on";
        EXPECT_NE(err.find("movie: " + c.reason), std::string::npos) << err;
        uint32_t not_kept = 0;
        EXPECT_EQ(reported_lines(reports, not_kept), std::vector<std::string>{"movie: " + c.reason});
    }
}

}  // namespace
}  // namespace q
