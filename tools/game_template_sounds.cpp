// The starter game's sounds as plain 16-bit mono WAV files: a tune with a
// two-second opening and a part that loops, a chime and a murmured line.
#include <cmath>
#include <cstring>

#include "tools/game_template.h"

namespace q::tool {
namespace {

constexpr double kPi = 3.14159265358979323846;

void put16(std::vector<uint8_t>& b, uint32_t v) { b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8)); }
void put32(std::vector<uint8_t>& b, uint32_t v) { put16(b, v & 0xFFFF), put16(b, v >> 16); }
void tag(std::vector<uint8_t>& b, const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(t[i]));
}

std::vector<uint8_t> wave_file(const std::vector<int16_t>& samples, uint32_t rate) {
    std::vector<uint8_t> b;
    const uint32_t data = uint32_t(samples.size() * 2);
    b.reserve(44 + data);
    tag(b, "RIFF"), put32(b, 36 + data), tag(b, "WAVE");
    tag(b, "fmt "), put32(b, 16), put16(b, 1), put16(b, 1), put32(b, rate), put32(b, rate * 2), put16(b, 2),
        put16(b, 16);
    tag(b, "data"), put32(b, data);
    for (int16_t s : samples) put16(b, uint16_t(s));
    return b;
}

int16_t clip(double v) { return int16_t(std::lround(std::fmax(-32767.0, std::fmin(32767.0, v * 32767.0)))); }

// A note of `freq` Hz with a soft attack and an exponential decay, added at `at` seconds.
void add_note(std::vector<double>& mix, double rate, double at, double seconds, double freq, double level) {
    const size_t from = size_t(at * rate), count = size_t(seconds * rate);
    for (size_t i = 0; i < count && from + i < mix.size(); ++i) {
        const double t = double(i) / rate;
        const double env = std::fmin(1.0, t / 0.02) * std::exp(-3.0 * t / seconds);
        mix[from + i] += level * env * (std::sin(2 * kPi * freq * t) + 0.3 * std::sin(4 * kPi * freq * t));
    }
}

double note_hz(int semitones_from_a4) { return 440.0 * std::pow(2.0, semitones_from_a4 / 12.0); }

std::vector<int16_t> to_samples(const std::vector<double>& mix) {
    std::vector<int16_t> out(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) out[i] = clip(mix[i]);
    return out;
}

}  // namespace

// 6 s at 22,050 Hz: chords for two seconds, then a four-second melody that
// loops from sample frame 44,100 (kTemplateMusicLoopStart).
std::vector<uint8_t> template_music() {
    const double rate = kTemplateMusicRate;
    std::vector<double> mix(size_t(6 * rate), 0.0);
    for (int n : {-9, -5, -2}) add_note(mix, rate, 0.0, 2.0, note_hz(n), 0.12);
    static constexpr int kMelody[8] = {3, 7, 10, 7, 5, 8, 12, 8};
    for (int i = 0; i < 8; ++i) {
        add_note(mix, rate, 2.0 + i * 0.5, 0.5, note_hz(kMelody[i]), 0.2);
        add_note(mix, rate, 2.0 + i * 0.5, 0.5, note_hz(kMelody[i] - 24), 0.12);
    }
    return wave_file(to_samples(mix), uint32_t(rate));
}

// Half a second of a bell at 44,100 Hz.
std::vector<uint8_t> template_chime() {
    const double rate = 44100;
    std::vector<double> mix(size_t(0.6 * rate), 0.0);
    add_note(mix, rate, 0.0, 0.6, 1318.5, 0.3);
    add_note(mix, rate, 0.0, 0.6, 1975.5, 0.15);
    return wave_file(to_samples(mix), uint32_t(rate));
}

// A second and a half of voiced syllables at 22,050 Hz, standing in for a line.
std::vector<uint8_t> template_voice() {
    const double rate = 22050;
    std::vector<double> mix(size_t(1.5 * rate), 0.0);
    for (size_t i = 0; i < mix.size(); ++i) {
        const double t = double(i) / rate;
        const double syllable = std::fmax(0.0, std::sin(kPi * std::fmod(t, 0.25) / 0.25));
        const double pitch = 190 + 30 * std::sin(2 * kPi * 0.7 * t);
        double v = 0;
        for (int h = 1; h <= 6; ++h) v += std::sin(2 * kPi * pitch * h * t) / h;
        mix[i] = 0.25 * syllable * v * std::fmin(1.0, (1.5 - t) / 0.1);
    }
    return wave_file(to_samples(mix), uint32_t(rate));
}

}  // namespace q::tool
