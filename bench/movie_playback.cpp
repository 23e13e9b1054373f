// Movie playback as the windowed engine runs it: the shipped movie player
// (its own decoding thread, the picture following the sound's play position)
// on a sound device stepped by a real-time thread like the SDL callback, with
// the headless window taking the presents. Reports, on a 640x480 MPEG-1 movie
// at 30 frames a second:
//   - processor use while it plays, as a share of one core, and against the
//     same file decoded and scaled flat out in the same run;
//   - frames shown and dropped, and gaps in the sound;
//   - the start, from the request (the movie service's start) to the first
//     frame shown, against the decoder's own open and first frame.
//   bench_movie_playback [MOVIE] [STARTS]
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/movie/movie_service.h"
#include "platform/audio_mixer.h"
#include "platform/headless/headless_window.h"
#include "platform/headless/virtual_clock.h"
#include "platform/movie/movie_decoder.h"
#include "platform/sdl/sdl_movie_player.h"

namespace {

using Clock = std::chrono::steady_clock;

double cpu_seconds() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// The sound device's side: 1024 frames mixed every 1024 / 44100 s, on time.
// It also counts the gaps in the sound: runs of more than 5 ms of silence
// between sounds (the test movie's tone never pauses).
class RealTimeDevice {
public:
    explicit RealTimeDevice(q::AudioMixer& mixer) : mixer_(mixer), thread_([this] { run(); }) {}
    ~RealTimeDevice() { stop(); }
    void stop() {
        quit_ = true;
        if (thread_.joinable()) thread_.join();
    }
    // Read after stop().
    int gaps() const { return gaps_; }
    double longest_gap_ms() const { return longest_ * 1000.0 / 44100; }
    void forget_gaps() { forget_ = true; }

private:
    void run() {
        std::vector<int16_t> out(1024 * 2);
        auto next = Clock::now();
        const auto period = std::chrono::microseconds(1024 * 1000000 / 44100);
        while (!quit_) {
            mixer_.mix(out.data(), 1024);
            if (forget_.exchange(false)) heard_ = false, gaps_ = 0, longest_ = 0, silent_ = 0;
            for (size_t i = 0; i < out.size(); i += 2) {
                if (std::abs(out[i]) < 600) {
                    ++silent_;
                    continue;
                }
                if (heard_ && silent_ > 44100 / 200) {
                    ++gaps_;
                    longest_ = std::max(longest_, silent_);
                }
                heard_ = true;
                silent_ = 0;
            }
            next += period;
            std::this_thread::sleep_until(next);
        }
    }
    q::AudioMixer& mixer_;
    std::atomic<bool> quit_{false}, forget_{false};
    bool heard_ = false;
    int gaps_ = 0;
    uint32_t silent_ = 0, longest_ = 0;
    std::thread thread_;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Every frame decoded and scaled as fast as the decoder goes: processor seconds
// and the movie's length in seconds.
bool flat_out(const std::string& path, double& cpu, double& movie_seconds, int& frames) {
    q::MovieDecoder d;
    std::vector<uint32_t> picture(640 * 480);
    double c0 = cpu_seconds();
    if (!d.open(path).ok()) return false;
    frames = 0;
    int64_t last = 0;
    for (;;) {
        q::MovieDecoder::Got got = d.next();
        if (got == q::MovieDecoder::Got::End) break;
        if (got != q::MovieDecoder::Got::Video) continue;
        d.scale_video(picture.data());
        last = d.video_ms();
        ++frames;
    }
    cpu = cpu_seconds() - c0;
    movie_seconds = double(last + d.frame_ms()) / 1000.0;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help")) {
        std::printf("usage: bench_movie_playback [MOVIE] [STARTS]\n"
                    "Plays MOVIE (default: the build's tests/movies/vga.mpg) as the windowed engine does\n"
                    "and reports processor use against decoding flat out, frames dropped, sound gaps\n"
                    "and the time to the first frame over STARTS (default 10) starts.\n");
        return 0;
    }
    std::string movie = argc > 1 ? argv[1] : std::string(QUELON_BINARY_DIR) + "/tests/movies/vga.mpg";
    int starts = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    std::filesystem::path file(movie);
    if (!std::filesystem::exists(file)) {
        std::fprintf(stderr, "%s: no such movie (build the test_movies target)\n", movie.c_str());
        return 1;
    }
    const std::string directory = file.parent_path().string() + "/";
    const std::string name = file.filename().string();

    double ref_cpu = 0, movie_seconds = 0;
    int frames = 0;
    if (!flat_out(movie, ref_cpu, movie_seconds, frames)) {
        std::fprintf(stderr, "%s: cannot be decoded\n", movie.c_str());
        return 1;
    }

    q::VirtualTime unused_time;  // the headless window only stamps presents with it
    q::HeadlessWindow window(unused_time);
    q::AudioMixer mixer(44100);
    RealTimeDevice device(mixer);
    q::SdlMoviePlayer player(window);
    q::MovieSoundOut sound{&mixer, 0};

    // Starts: the request served as the idle pass serves it, then the first frame.
    std::vector<double> start_ms, decoder_ms;
    for (int i = 0; i < starts; ++i) {
        auto d0 = Clock::now();
        {
            q::MovieDecoder d;
            std::vector<uint32_t> picture(640 * 480);
            if (d.open(movie).ok()) {
                while (d.next() != q::MovieDecoder::Got::Video) {
                }
                d.scale_video(picture.data());
            }
        }
        decoder_ms.push_back(ms_since(d0));
        q::MovieState m;
        q::ReportLog reports;
        auto t0 = Clock::now();
        q::request_movie(m, name.c_str(), {.loop = false, .not_skippable = true, .script_waits = true});
        q::serve_movie(m, &player, directory, sound, reports);
        while (player.frame_shown() < 0 && ms_since(t0) < 2000) std::this_thread::sleep_for(std::chrono::microseconds(100));
        start_ms.push_back(ms_since(t0));
        q::request_movie_stop(m);
        q::serve_movie(m, &player, directory, sound, reports);
    }

    // One whole playback, polled as the main thread polls it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    device.forget_gaps();
    q::MovieState m;
    q::ReportLog reports;
    q::request_movie(m, name.c_str(), {.loop = false, .not_skippable = true, .script_waits = true});
    double c0 = cpu_seconds();
    auto w0 = Clock::now();
    q::serve_movie(m, &player, directory, sound, reports);
    while (m.playing && ms_since(w0) < movie_seconds * 1000 * 3) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        q::serve_movie(m, &player, directory, sound, reports);
    }
    double wall = ms_since(w0) / 1000.0;
    double cpu = cpu_seconds() - c0;
    uint64_t dropped = player.frames_dropped();
    int64_t shown = m.frame + 1;

    device.stop();
    double share = cpu / wall;
    double ref_share = ref_cpu / movie_seconds;
    std::printf("movie: %s, %d frames, %.2f s\n", movie.c_str(), frames, movie_seconds);
    std::printf("playback processor use: %.3f of one core over %.2f s (goal: below 0.5)\n", share, wall);
    std::printf("flat-out decode and scale: %.3f core-seconds a movie second\n", ref_share);
    std::printf("playback against flat-out: ratio %.3f\n", share / ref_share);
    std::printf("frames shown: %lld of %d, dropped: %llu (goal: 0)\n", static_cast<long long>(shown), frames,
                static_cast<unsigned long long>(dropped));
    std::printf("sound gaps over 5 ms: %d, longest %.1f ms (goal: 0)\n", device.gaps(), device.longest_gap_ms());
    double start = median(start_ms), alone = median(decoder_ms);
    std::printf("movie start, request to first frame shown: %.1f ms median of %d (goal: below 100 ms)\n", start,
                starts);
    std::printf("decoder open and first frame alone: %.1f ms; start against it: ratio %.3f\n", alone, start / alone);
    return 0;
}
