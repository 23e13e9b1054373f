// The real device path: a PulseAudio daemon of the test's own with a null sink,
// the SDL sound device playing into it through SDL's pulse driver, the sink's
// monitor recorded with parec, and the recording compared with what the same
// mixer gives headless. Skips, saying why, where the daemon cannot start.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio_mixer.h"
#include "platform/sdl/sdl_audio.h"
#include "support/run_program.h"

#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
#define QUELON_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer)
#define QUELON_SANITIZED 1
#endif
#endif

namespace q {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kRate = 44100;

bool on_path(const char* program) {
    for (const char* dir : {"/usr/bin/", "/bin/", "/usr/local/bin/"})
        if (fs::exists(std::string(dir) + program)) return true;
    return false;
}

std::string program(const char* name) {
    for (const char* dir : {"/usr/bin/", "/bin/", "/usr/local/bin/"})
        if (fs::exists(std::string(dir) + name)) return std::string(dir) + name;
    return name;
}

// The test's own daemon: a null sink and a socket in a fresh folder.
struct PulseDaemon {
    fs::path dir = test::fresh_temp_dir("pulse");
    std::string socket = (dir / "native").string();
    pid_t pid = -1;
    std::vector<std::pair<std::string, std::string>> env() const {
        return {{"HOME", dir.string()}, {"XDG_RUNTIME_DIR", dir.string()}, {"PULSE_RUNTIME_PATH", dir.string()},
                {"PULSE_SERVER", "unix:" + socket}};
    }
    bool start(std::string& why) {
        test::ProgramRun run;
        run.program = program("pulseaudio");
        run.args = {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                    "--load=module-null-sink sink_name=quelon rate=44100 channels=2 format=s16le",
                    "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket};
        run.env = env();
        pid = test::start_program(run, dir / "daemon.out", dir / "daemon.err");
        for (int i = 0; i < 100; ++i) {
            test::ProgramRun info;
            info.program = program("pactl");
            info.args = {"list", "short", "sinks"};
            info.env = env();
            info.timeout_ms = 2000;
            test::ProgramResult r = test::run_program(info);
            if (r.status == 0 && r.out.find("quelon") != std::string::npos) return true;
            int st;
            if (waitpid(pid, &st, WNOHANG) == pid) {
                pid = -1;
                why = "the daemon ended: " + test::read_text(dir / "daemon.err");
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        why = "the daemon did not answer within 5 s";
        return false;
    }
    ~PulseDaemon() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            test::finish_program(pid, 3000);
        }
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// Environment variables set for a scope, with SDL's pulse driver chosen.
struct EnvFor {
    std::vector<std::pair<std::string, std::string>> saved;
    std::vector<std::string> unset;
    explicit EnvFor(std::vector<std::pair<std::string, std::string>> vars) {
        vars.emplace_back("SDL_AUDIODRIVER", "pulseaudio");
        for (const auto& [k, v] : vars) {
            if (const char* old = std::getenv(k.c_str())) saved.emplace_back(k, old);
            else unset.push_back(k);
            setenv(k.c_str(), v.c_str(), 1);
        }
    }
    ~EnvFor() {
        for (const auto& [k, v] : saved) setenv(k.c_str(), v.c_str(), 1);
        for (const std::string& k : unset) unsetenv(k.c_str());
    }
};

// One loop of 65,536 frames: the left channel counts the frames (its value is
// the frame's place in the loop, however late the recording starts), the right
// one carries two tones under a slow swell.
constexpr uint32_t kLoopFrames = 65536;
std::vector<int16_t> signal() {
    std::vector<int16_t> s(kLoopFrames * 2);
    for (uint32_t i = 0; i < kLoopFrames; ++i) {
        const double t = double(i) / kRate, env = 0.5 + 0.3 * std::sin(2 * M_PI * 0.7 * t);
        s[2 * i] = int16_t(int32_t(i) - 32768);
        s[2 * i + 1] = int16_t(std::lround(9000 + env * 8000 * (std::sin(2 * M_PI * 440 * t) + std::sin(2 * M_PI * 1234 * t))));
    }
    return s;
}

SoundBuffer* load(AudioDevice& d, const std::vector<int16_t>& s) {
    WaveFormat f;  // 16-bit stereo at 44,100 Hz
    SoundBuffer* b = d.create_buffer(f, uint32_t(s.size() * 2));
    LockedRegion r;
    if (b && b->lock(0, b->size(), r)) {
        std::memcpy(r.part1, s.data(), r.size1);
        b->unlock(r);
    }
    return b;
}

TEST(PulseSink, TheDevicePlaysWhatTheHeadlessMixerGives) {
#ifdef QUELON_SANITIZED
    GTEST_SKIP() << "under a sanitizer the pulse client library's own threads are not ours to check";
#endif
    if (!on_path("pulseaudio") || !on_path("parec") || !on_path("pactl"))
        GTEST_SKIP() << "pulseaudio, parec or pactl is not installed";
    PulseDaemon daemon;
    std::string why;
    if (!daemon.start(why)) GTEST_SKIP() << "no PulseAudio daemon: " << why;
    EnvFor env(daemon.env());  // SDL finds the test's daemon; the old values come back after

    test::ProgramRun rec;
    rec.program = program("parec");
    rec.args = {"-d", "quelon.monitor", "--format=s16le", "--rate=44100", "--channels=2", "--raw",
                "--latency-msec=20"};
    rec.env = daemon.env();
    const fs::path raw = daemon.dir / "recording.raw";
    pid_t recorder = test::start_program(rec, raw, daemon.dir / "parec.err");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    const std::vector<int16_t> played = signal();
    {
        SdlAudio audio;
        Result<AudioDevice*> opened = audio.open(kRate);
        if (!opened) {
            kill(recorder, SIGTERM);
            test::finish_program(recorder, 2000);
            GTEST_SKIP() << "SDL could not open the pulse device: " << opened.message();
        }
        AudioDevice* device = *opened;
        SoundBuffer* b = load(*device, played);
        ASSERT_NE(b, nullptr);
        b->play_looping();
        std::this_thread::sleep_for(std::chrono::milliseconds(4000));  // the sink's first second or two may be lost
        b->stop();
        device->release_buffer(b);
        audio.close();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(recorder, SIGINT);  // parec writes out what it holds on an interrupt
    test::finish_program(recorder, 3000);

    // What the headless backend gives for the same buffer: the mixer's output, one loop.
    AudioMixer mixer(kRate);
    SoundBuffer* b = load(mixer, played);
    b->play_looping();
    std::vector<int16_t> headless(kLoopFrames * 2);
    mixer.mix(headless.data(), kLoopFrames);
    mixer.release_buffer(b);

    const std::string bytes = test::read_text(raw);
    std::vector<int16_t> got(bytes.size() / 2);
    std::memcpy(got.data(), bytes.data(), got.size() * 2);
    size_t start = 0;  // the first frame of sound (the right channel is never 0)
    while (start + 1 < got.size() && got[start + 1] == 0) start += 2;
    start += 2 * 64;  // past the fade-in a resuming sink may apply
    const size_t frames = kRate;  // one second compared
    ASSERT_GE(got.size(), start + 2 * frames) << "recorded " << got.size() / 2 << " frames, sound from frame "
                                              << start / 2 << "; " << test::read_text(daemon.dir / "parec.err");
    // Aligned by the counting channel; the best of a few frames either side.
    auto correlation_from = [&](size_t from) {
        const uint32_t place = uint32_t(int32_t(got[from]) + 32768);
        double best = -1;
        for (int lag = -8; lag <= 8; ++lag) {
            double mx = 0, my = 0, sxy = 0, sxx = 0, syy = 0;
            for (size_t i = 0; i < 2 * frames; ++i)
                mx += got[from + i], my += headless[(2 * size_t(place + kLoopFrames + lag) + i) % headless.size()];
            mx /= double(2 * frames), my /= double(2 * frames);
            for (size_t i = 0; i < 2 * frames; ++i) {
                const double x = got[from + i] - mx,
                             y = headless[(2 * size_t(place + kLoopFrames + lag) + i) % headless.size()] - my;
                sxy += x * y, sxx += x * x, syy += y * y;
            }
            best = std::max(best, sxy / std::sqrt(sxx * syy));
        }
        return best;
    };
    // A machine busy with other work may drop a block now and then (an underrun is the
    // sound server's, not ours): any one whole second of the recording that matches shows
    // that the device path plays what the mixer gives.
    double best = -1;
    size_t best_from = start;
    for (size_t from = start; from + 2 * frames <= got.size() && best <= 0.99; from += frames / 2 * 2) {
        double c = correlation_from(from);
        if (c > best) best = c, best_from = from;
    }
    const uint32_t place = uint32_t(int32_t(got[best_from]) + 32768);
    EXPECT_GT(best, 0.99) << "sound from recorded frame " << best_from / 2 << " at loop frame " << place;
    std::printf("device path: correlation %.5f with the headless mix over one second\n", best);
}

}  // namespace
}  // namespace q
