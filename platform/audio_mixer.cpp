/*
 * Mixes the playing ring buffers, 8- or 16-bit PCM, into one 16-bit stereo stream. AudioMixer::mix
 * works in chunks: each buffer adds its frames to a shared 32-bit accumulator, which is then
 * clamped into the output. A buffer at the device rate is added directly, while one at another
 * rate goes through a windowed-sinc resampler. The mixer owns the buffers and shares its one mutex
 * with them, so a buffer pointer is dead once released, and code holding the mutex must not call a
 * method that locks it.
 */
#include "platform/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace q {

namespace {

constexpr uint32_t kMixChunkFrames = 1024;

// For example, -600 gives 10^-0.3, about 0.501. The lower end is handled apart because the formula
// would give 0.00001 there, not silence.
double gain_of(int32_t attenuation) {
    if (attenuation <= kSilentAttenuation) return 0.0;
    if (attenuation >= 0) return 1.0;
    return std::pow(10.0, attenuation / 2000.0);
}

}  // namespace

// One secondary buffer. Its control fields are guarded by the mixer's mutex;
// its bytes are written by the owner between lock and unlock, behind the cursor.
class MixBuffer final : public SoundBuffer {
public:
    MixBuffer(AudioMixer& owner, std::mutex& m, const WaveFormat& f, uint32_t bytes, uint32_t device_rate)
        : owner_(owner), mutex_(m), format_(f), data_(bytes, f.bits_per_sample == 8 ? 0x80 : 0x00) {
        frame_bytes_ = f.block_align;
        resample_ = f.samples_per_sec != device_rate;
        // 32.32 fixed point: a 22050 Hz buffer on a 44100 Hz device gets 0x80000000, half a source
        // frame per output frame.
        step_ = (uint64_t(f.samples_per_sec) << 32) / device_rate;
        if (resample_) build_kernel(device_rate);
    }

    bool lock(uint32_t offset, uint32_t length, LockedRegion& out) override {
        uint32_t n = size();
        if (offset >= n || length > n || length == 0) return false;
        out = LockedRegion{};
        out.part1 = data_.data() + offset;
        // With 100 bytes, offset 80 and length 50, part1 is the 20 bytes at 80 and part2 the first
        // 30 bytes of the buffer.
        out.size1 = std::min(length, n - offset);
        if (out.size1 < length) {
            out.part2 = data_.data();
            out.size2 = length - out.size1;
        }
        return true;
    }
    void unlock(const LockedRegion&) override {}
    void play_looping() override {
        bool started;
        {
            std::lock_guard<std::mutex> g(mutex_);
            started = !playing_;
            playing_ = true;
        }
        // Called after the guard is gone, because buffer_started takes the same non-recursive
        // mutex. Only a change from stopped to playing is reported.
        if (started) owner_.buffer_started();
    }
    bool playing_locked() const { return playing_; }  // the mixer's lock is held
    void stop() override {
        std::lock_guard<std::mutex> g(mutex_);
        playing_ = false;
    }
    bool playing() const override {
        std::lock_guard<std::mutex> g(mutex_);
        return playing_;
    }
    uint32_t play_cursor() const override {
        std::lock_guard<std::mutex> g(mutex_);
        return cursor_;
    }
    void set_position(uint32_t offset) override {
        std::lock_guard<std::mutex> g(mutex_);
        // Rounds down to a frame start and stops at the last frame: with 4-byte frames in 100
        // bytes, 103 becomes 100 and then 96.
        cursor_ = std::min(offset - offset % frame_bytes_, size() - frame_bytes_);
        frac_ = 0;
        // Drops the resampler's history, so frames from the old position do not sound at the new
        // one.
        window_.fill(0.0f);
        window_pos_ = 0;
    }
    void set_volume(int32_t attenuation) override {
        attenuation = std::clamp(attenuation, kSilentAttenuation, int32_t(0));
        std::lock_guard<std::mutex> g(mutex_);
        volume_ = attenuation;
        gain_ = float(gain_of(attenuation));
        // The gain is kept twice, as 16.16 fixed point for mix_direct and as a float for
        // mix_resampled. Even -9999 rounds to 1 here, so 0 means full silence.
        gain_q16_ = int32_t(std::lround(gain_of(attenuation) * 65536.0));
    }
    int32_t volume() const override {
        std::lock_guard<std::mutex> g(mutex_);
        return volume_;
    }
    uint32_t size() const override { return uint32_t(data_.size()); }

    // Adds `frames` frames into acc (stereo int32). Called with the mutex held.
    void mix_into(int32_t* acc, uint32_t frames) {
        if (!playing_) return;
        if (!resample_) mix_direct(acc, frames);
        else mix_resampled(acc, frames);
    }

private:
    // The frame at the cursor as two samples, full scale 32768; cursor moves on.
    void take_frame(int32_t& l, int32_t& r) {
        const uint8_t* p = data_.data() + cursor_;
        if (format_.bits_per_sample == 8) {
            // Unsigned 8-bit samples are centred on 128: byte 0 becomes -32768 and byte 255
            // becomes 32512.
            l = (int32_t(p[0]) - 128) << 8;
            r = format_.channels >= 2 ? (int32_t(p[1]) - 128) << 8 : l;
        } else {
            l = int16_t(uint16_t(p[0] | (p[1] << 8)));
            r = format_.channels >= 2 ? int16_t(uint16_t(p[2] | (p[3] << 8))) : l;
        }
        cursor_ += frame_bytes_;
        if (cursor_ + frame_bytes_ > size()) cursor_ = 0;
    }

    void mix_direct(int32_t* acc, uint32_t frames) {
        if (gain_q16_ == 0) {  // silent: the cursor still moves
            for (uint32_t i = 0; i < frames; ++i) advance_cursor();
            return;
        }
        const int64_t g = gain_q16_;
        for (uint32_t i = 0; i < frames; ++i) {
            int32_t l, r;
            take_frame(l, r);
            // Full gain adds the samples unchanged. Otherwise 32768 is half a unit of the 16-bit
            // shift, so the product is rounded: 1001 at half gain gives 501.
            if (g == 65536) {
                acc[2 * i] += l;
                acc[2 * i + 1] += r;
            } else {
                acc[2 * i] += int32_t((l * g + 32768) >> 16);
                acc[2 * i + 1] += int32_t((r * g + 32768) >> 16);
            }
        }
    }

    void advance_cursor() {
        cursor_ += frame_bytes_;
        if (cursor_ + frame_bytes_ > size()) cursor_ = 0;
    }

    void push_frame() {
        int32_t l, r;
        take_frame(l, r);
        window_pos_ = (window_pos_ + 1) % kResampleTaps;
        size_t a = size_t(window_pos_) * 2, b = size_t(window_pos_ + kResampleTaps) * 2;
        // Each frame is stored twice, kResampleTaps apart, so the frames from window_pos_ + 1
        // onward always lie in one unbroken run, oldest first, and the filter loop needs no wrap.
        window_[a] = window_[b] = float(l);
        window_[a + 1] = window_[b + 1] = float(r);
    }

    void mix_resampled(int32_t* acc, uint32_t frames) {
        for (uint32_t i = 0; i < frames; ++i) {
            // The window holds the last kResampleTaps frames read; the output lies
            // between its two middle frames at the fraction frac_.
            const float* k = kernel_.data() + size_t(frac_ >> 24) * kResampleTaps;  // 256 phases
            const float* w = window_.data() + size_t(window_pos_ + 1) * 2;
            float l = 0, r = 0;
            for (int t = 0; t < kResampleTaps; ++t) {
                l += w[2 * t] * k[t];
                r += w[2 * t + 1] * k[t];
            }
            acc[2 * i] += int32_t(std::lrint(l * gain_));
            acc[2 * i + 1] += int32_t(std::lrint(r * gain_));
            // The high half counts the source frames to read before the next output. At step
            // 0x80000000 and fraction 0, the first output reads none and the second carries over
            // and reads one.
            uint64_t next = uint64_t(frac_) + step_;
            for (uint64_t n = next >> 32; n > 0; --n) push_frame();
            frac_ = uint32_t(next);
        }
    }

    // Windowed sinc (Blackman) per phase, cut off below the lower of the two
    // Nyquist frequencies; each phase sums to 1.
    void build_kernel(uint32_t device_rate) {
        kernel_.assign(size_t(kResamplePhases) * kResampleTaps, 0.0f);
        // Relative to the source's Nyquist frequency: 0.9 when the device rate is higher, 0.45 for
        // 44100 Hz played at 22050 Hz, which filters out what the slower rate would fold back as
        // aliases.
        double cutoff = 0.9 * std::min(1.0, double(device_rate) / format_.samples_per_sec);
        const int centre = kResampleTaps / 2 - 1;  // tap of the frame just before the output
        for (int p = 0; p < kResamplePhases; ++p) {
            double frac = double(p) / kResamplePhases, sum = 0;
            float* row = kernel_.data() + size_t(p) * kResampleTaps;
            for (int t = 0; t < kResampleTaps; ++t) {
                double x = (t - centre) - frac;
                // The centre tap of phase 0 has x = 0, where the quotient would be 0/0; its limit
                // is 1.
                double s = x == 0 ? 1.0 : std::sin(M_PI * cutoff * x) / (M_PI * cutoff * x);
                double n = (x + kResampleTaps / 2.0) / kResampleTaps;  // 0..1 across the window
                double win = n <= 0 || n >= 1 ? 0.0
                                              : 0.42 - 0.5 * std::cos(2 * M_PI * n) + 0.08 * std::cos(4 * M_PI * n);
                row[t] = float(s * win);
                sum += s * win;
            }
            // Without this division the level of a steady signal would vary with the phase.
            for (int t = 0; t < kResampleTaps; ++t) row[t] = float(row[t] / sum);
        }
    }

    AudioMixer& owner_;
    std::mutex& mutex_;
    WaveFormat format_;
    std::vector<uint8_t> data_;
    uint32_t frame_bytes_ = 4;
    uint32_t cursor_ = 0;
    bool playing_ = false;
    int32_t volume_ = 0;
    float gain_ = 1.0f;
    int32_t gain_q16_ = 65536;
    bool resample_ = false;
    uint64_t step_ = 0;      // source frames per output frame, 32.32
    uint32_t frac_ = 0;
    std::array<float, kResampleTaps * 4> window_{};  // doubled ring of stereo frames
    int window_pos_ = 0;
    std::vector<float> kernel_;
};

AudioMixer::AudioMixer(uint32_t rate) : rate_(rate), accumulator_(size_t(kMixChunkFrames) * 2) { buffers_.reserve(64); }

AudioMixer::~AudioMixer() = default;

SoundBuffer* AudioMixer::create_buffer(const WaveFormat& f, uint32_t bytes) {
    if (f.format_tag != 1 || f.channels < 1 || f.channels > 2 || (f.bits_per_sample != 8 && f.bits_per_sample != 16))
        return nullptr;
    if (f.samples_per_sec == 0 || f.block_align != f.channels * f.bits_per_sample / 8) return nullptr;
    // A whole, non-zero number of frames keeps take_frame inside data_ at the wrap and
    // set_position's size() - frame_bytes_ from going below zero.
    if (bytes < f.block_align || bytes % f.block_align) return nullptr;
    // Built before the lock is taken, so computing a resampling kernel does not hold up mix.
    auto b = std::make_unique<MixBuffer>(*this, mutex_, f, bytes, rate_);
    MixBuffer* raw = b.get();
    std::lock_guard<std::mutex> g(mutex_);
    buffers_.push_back(std::move(b));
    return raw;
}

// The erase destroys the buffer under the mutex, so mix cannot be in the middle of reading it. A
// pointer not in the list is ignored.
void AudioMixer::release_buffer(SoundBuffer* buffer) {
    std::lock_guard<std::mutex> g(mutex_);
    auto it = std::find_if(buffers_.begin(), buffers_.end(), [&](const auto& b) { return b.get() == buffer; });
    if (it != buffers_.end()) buffers_.erase(it);
}

bool AudioMixer::any_playing() {
    std::lock_guard<std::mutex> g(mutex_);
    for (const auto& b : buffers_)
        if (b->playing_locked()) return true;
    return false;
}

void AudioMixer::set_start_listener(void (*listener)(void*), void* context) {
    std::lock_guard<std::mutex> g(mutex_);
    start_listener_ = listener;
    start_context_ = context;
}

// Copies the listener and its context as a pair under the mutex, then calls without it, so the
// listener may use the mixer. A call already copied can still arrive after set_start_listener
// replaces the pair, so the old context must outlive it.
void AudioMixer::buffer_started() {
    void (*listener)(void*);
    void* context;
    {
        std::lock_guard<std::mutex> g(mutex_);
        listener = start_listener_;
        context = start_context_;
    }
    if (listener) listener(context);
}

// Writes frames * 2 samples to out, silence when nothing plays. Clamping waits until every buffer
// is added: 30000 + 10000 - 15000 comes out as 25000, where clamping at each step would give
// 17767.
void AudioMixer::mix(int16_t* out, uint32_t frames) {
    std::lock_guard<std::mutex> g(mutex_);
    while (frames > 0) {
        uint32_t n = std::min(frames, kMixChunkFrames);
        std::fill(accumulator_.begin(), accumulator_.begin() + n * 2, 0);
        for (auto& b : buffers_) b->mix_into(accumulator_.data(), n);
        for (uint32_t i = 0; i < n * 2; ++i) out[i] = int16_t(std::clamp(accumulator_[i], -32768, 32767));
        out += n * 2;
        frames -= n;
    }
}

}  // namespace q
