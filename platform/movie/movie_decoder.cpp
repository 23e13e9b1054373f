#include "platform/movie/movie_decoder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "common/regular_file.h"
#include "common/screen_size.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace q {

// What the original platform's media playback opened: MPEG program and
// system streams, raw MPEG video, AVI, Windows Media (ASF) and QuickTime; and
// the modern containers a game may ship: MP4, Matroska/WebM, Ogg. Playlists
// (hls), concat scripts, image sequences and network formats are not among them.
const char* const kMovieContainers = "mpeg,mpegvideo,avi,asf,mov,mp4,matroska,webm,ogg";

namespace {

constexpr uint32_t kBlack = 0xFF000000u;

std::string av_problem(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Takes the pointer by reference because avcodec_free_context() nulls it; later tests of video and
// sound rely on that.
void free_codec(AVCodecContext*& c) {
    if (c) avcodec_free_context(&c);
}

// What the container is read for to find its streams: FFmpeg's own defaults,
// written out so that they stay bounded whatever a later version chooses.
constexpr const char* kProbeBytes = "5000000";
constexpr const char* kAnalyzeMicroseconds = "5000000";
// Samples (all channels) in one decoded piece of sound: ten seconds of 8
// channels at 48 kHz; a file's sound packets are far smaller.
constexpr int kMaxDecodedSamples = 1 << 22;

// Every decoder, in the probe of the streams and for playing, runs on one
// thread with its pictures and pieces of sound bounded, so that a picture size
// claimed by a damaged file is refused before it is allocated.
void set_decoder_bounds(AVDictionary** options) {
    av_dict_set(options, "threads", "1", 0);
    av_dict_set_int(options, "max_pixels", kMovieMaxPixels, 0);
    av_dict_set_int(options, "max_samples", kMaxDecodedSamples, 0);
}

void set_decoder_bounds(AVCodecContext* c) {
    c->thread_count = 1;
    c->max_pixels = kMovieMaxPixels;
    c->max_samples = kMaxDecodedSamples;
}

bool picture_fits(int width, int height) {
    return width > 0 && height > 0 && width <= kMovieMaxSide && height <= kMovieMaxSide &&
           int64_t(width) * height <= kMovieMaxPixels;
}

std::string size_text(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// Why a stream's sound cannot be played; empty when it can.
std::string sound_problem(int channels, int rate) {
    if (channels > kMovieMaxSoundChannels)
        return "its sound has " + std::to_string(channels) + " channels, more than the " +
               std::to_string(kMovieMaxSoundChannels) + " a movie may have";
    if (rate < kMovieMinSoundRate || rate > kMovieMaxSoundRate)
        return "its sound's rate of " + std::to_string(rate) + " Hz is outside " + std::to_string(kMovieMinSoundRate) +
               "-" + std::to_string(kMovieMaxSoundRate) + " Hz";
    return {};
}

}  // namespace

struct MovieDecoder::Impl {
    std::string path;
    bool sound_only = false, pictures_only = false;
    AVFormatContext* fmt = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* sound = nullptr;
    int video_stream = -1, sound_stream = -1;
    AVPacket* packet = nullptr;
    AVFrame* vframe = nullptr;
    AVFrame* aframe = nullptr;
    SwrContext* swr = nullptr;
    int swr_channels = 0, swr_format = -1, swr_rate = 0;  // the sound the resampler takes
    mutable SwsContext* sws = nullptr;
    mutable std::vector<uint8_t> scaled;  // the frame at its letterboxed size, top-down
    std::vector<int16_t> samples;
    int sample_frames = 0;
    bool sound_pending = false;  // the resampler holds more of the last frame's sound
    int64_t frame_audio_ms = 0;  // the time of that frame
    int64_t frames_given = 0;    // of its sound, in pieces already given
    int64_t audio_ms = 0;
    int64_t zero_us = 0;        // stream time that counts as the movie's start
    int64_t video_ms = 0;
    // -1 means that no picture has been taken in this pass.
    int64_t last_video_ms = -1;
    int64_t frame_ms = 40;
    bool input_ended = false;   // the demuxer is drained and the decoders are flushing
    bool video_ended = false, sound_ended = false;

    ~Impl() { close(); }

    // May be called repeatedly: freed pointers become null. The path survives, since rewind()
    // closes and then opens again.
    void close() {
        free_codec(video);
        free_codec(sound);
        if (fmt) avformat_close_input(&fmt);
        if (packet) av_packet_free(&packet);
        if (vframe) av_frame_free(&vframe);
        if (aframe) av_frame_free(&aframe);
        if (swr) swr_free(&swr);
        if (sws) sws_freeContext(sws);
        // sws_freeContext() takes the pointer by value, so it has to be nulled by hand.
        sws = nullptr;
        video_stream = sound_stream = -1;
    }

    Status open_input() {
        av_log_set_level(AV_LOG_QUIET);
        // FFmpeg's file protocol would wait on a pipe for a writer that never comes.
        struct stat st;
        if (::stat(path.c_str(), &st) != 0) return error_at(path, open_problem(errno));
        if (!S_ISREG(st.st_mode)) return error_at(path, open_problem(S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile));
        AVDictionary* options = nullptr;
        av_dict_set(&options, "protocol_whitelist", "file", 0);
        av_dict_set(&options, "format_whitelist", kMovieContainers, 0);
        av_dict_set(&options, "probesize", kProbeBytes, 0);
        av_dict_set(&options, "analyzeduration", kAnalyzeMicroseconds, 0);
        // "file:" in front: a name that looks like "scheme:..." is still a file here.
        std::string url = "file:" + path;
        int r = avformat_open_input(&fmt, url.c_str(), nullptr, &options);
        av_dict_free(&options);
        if (r < 0) {
            fmt = nullptr;
            // FFmpeg refuses a format off the list (a playlist, a concat script) as an invalid argument.
            if (r == AVERROR_INVALIDDATA || r == AVERROR(EINVAL)) return error_at(path, "not a movie in a known container");
            return error_at(path, av_problem(r));
        }
        if (Status s = check_declared_streams(); !s) return s;
        // The probe decodes a few frames of every stream the header declares,
        // with the same bounds as playing. (Streams found only by the probe, as
        // in MPEG program streams, are probed with FFmpeg's own bounds, those of
        // their codec, and checked before anything else is decoded.)
        std::vector<AVDictionary*> probe(fmt->nb_streams, nullptr);
        for (AVDictionary*& o : probe) set_decoder_bounds(&o);
        r = avformat_find_stream_info(fmt, probe.empty() ? nullptr : probe.data());
        for (AVDictionary*& o : probe) av_dict_free(&o);
        if (r < 0) return error_at(path, av_problem(r));
        return check_stream_count();
    }

    Status check_stream_count() const {
        if (fmt->nb_streams <= unsigned(kMovieMaxStreams)) return {};
        return error_at(path, "it has " + std::to_string(fmt->nb_streams) + " streams, more than the " +
                                  std::to_string(kMovieMaxStreams) + " a movie may have");
    }

    // What the header claims, before the probe: the bounded probe would only
    // find that such a stream cannot be decoded. A cover picture stored as a
    // video stream is never played and may be of any size.
    Status check_declared_streams() const {
        if (Status s = check_stream_count(); !s) return s;
        for (unsigned i = 0; i < fmt->nb_streams; ++i) {
            const AVStream* st = fmt->streams[i];
            if (st->codecpar->codec_type != AVMEDIA_TYPE_VIDEO || (st->disposition & AV_DISPOSITION_ATTACHED_PIC)) continue;
            if (Status s = check_picture_size(st->codecpar); !s) return s;
        }
        return {};
    }

    // The picture size the chosen video stream claims, within the bounds.
    Status check_picture_size(const AVCodecParameters* par) const {
        if ((par->width == 0 && par->height == 0) || picture_fits(par->width, par->height)) return {};
        return error_at(path, "its pictures are " + size_text(par->width, par->height) + ", more than the " +
                                  size_text(kMovieMaxSide, kMovieMaxSide) + " (and " + std::to_string(kMovieMaxPixels) +
                                  " pixels) a movie may have");
    }

    AVCodecContext* open_codec(int stream) {
        const AVCodecParameters* par = fmt->streams[stream]->codecpar;
        const AVCodec* codec = avcodec_find_decoder(par->codec_id);
        if (!codec) return nullptr;
        AVCodecContext* c = avcodec_alloc_context3(codec);
        if (!c) return nullptr;
        set_decoder_bounds(c);
        if (avcodec_parameters_to_context(c, par) < 0 || avcodec_open2(c, codec, nullptr) < 0) avcodec_free_context(&c);
        return c;
    }

    Status open_streams() {
        video_stream = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (video_stream < 0) return error_at(path, "no video stream");
        if (Status s = check_picture_size(fmt->streams[video_stream]->codecpar); !s) return s;
        video = open_codec(video_stream);
        if (!video) return error_at(path, "its video cannot be decoded");
        if (video->width <= 0 || video->height <= 0) return error_at(path, "its video has no picture size");
        if (sound_only) {
            free_codec(video);
            fmt->streams[video_stream]->discard = AVDISCARD_ALL;
        }
        sound_stream = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, video_stream, nullptr, 0);
        if (sound_stream >= 0) {
            const AVCodecParameters* par = fmt->streams[sound_stream]->codecpar;
            // A rate the file does not give leaves the movie without sound, as
            // a sound that cannot be decoded does.
            std::string problem = par->sample_rate > 0 ? sound_problem(par->ch_layout.nb_channels, par->sample_rate) : "";
            if (!problem.empty()) return error_at(path, problem);
            sound = open_codec(sound_stream);
        }
        if (sound && !open_resampler(sound->ch_layout, sound->sample_fmt, sound->sample_rate)) free_codec(sound);
        if (!sound) sound_stream = -1;
        if (sound && pictures_only) fmt->streams[sound_stream]->discard = AVDISCARD_ALL;
        AVRational rate = av_guess_frame_rate(fmt, fmt->streams[video_stream], nullptr);
        frame_ms = rate.num > 0 && rate.den > 0 ? std::max<int64_t>(1, av_rescale(1000, rate.den, rate.num)) : 40;
        // The first picture is the movie's time 0 (its sound may start a few ms before).
        const AVStream* vs = fmt->streams[video_stream];
        if (vs->start_time != AV_NOPTS_VALUE)
            zero_us = av_rescale_q(vs->start_time, vs->time_base, AVRational{1, 1000000});
        else
            zero_us = fmt->start_time != AV_NOPTS_VALUE ? fmt->start_time : 0;
        packet = av_packet_alloc();
        vframe = av_frame_alloc();
        aframe = av_frame_alloc();
        if (!packet || !vframe || !aframe) return error_at(path, "out of memory");
        return {};
    }

    // The resampler from the sound's own layout, sample format and rate to
    // 16-bit stereo at 44.1 kHz.
    bool open_resampler(const AVChannelLayout& layout, int format, int rate) {
        if (swr) swr_free(&swr);
        AVChannelLayout in = {};
        if (layout.order == AV_CHANNEL_ORDER_UNSPEC || layout.nb_channels <= 0) {
            if (layout.nb_channels <= 0) return false;
            av_channel_layout_default(&in, layout.nb_channels);
        } else if (av_channel_layout_copy(&in, &layout) < 0) {
            return false;
        }
        AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
        int r = swr_alloc_set_opts2(&swr, &out, AV_SAMPLE_FMT_S16, kMovieAudioRate, &in, AVSampleFormat(format), rate,
                                    0, nullptr);
        bool mono = in.nb_channels == 1;
        swr_channels = in.nb_channels;
        swr_format = format;
        swr_rate = rate;
        av_channel_layout_uninit(&in);
        if (r < 0 || !sound_problem(swr_channels, rate).empty()) return false;
        // Mono sound plays at full level on both sides, as a mono sound buffer does.
        static const double kMonoToBoth[2] = {1.0, 1.0};  // [out channel][in channel]
        if (mono && swr_set_matrix(swr, kMonoToBoth, 1) < 0) return false;
        return swr_init(swr) >= 0;
    }

    void reset_flags() {
        input_ended = false;
        video_ended = video == nullptr;
        sound_ended = sound == nullptr || pictures_only;
        last_video_ms = -1;
        sound_pending = false;
    }

    Status open() {
        Status s = open_input();
        if (s) s = open_streams();
        // A failure at any step releases what was opened so far, which leaves is_open() false.
        if (!s) {
            close();
            return s;
        }
        reset_flags();
        return {};
    }

    // Gives -1 when the frame has no time stamp, for take_video() to fill in; times before the
    // zero point become 0.
    int64_t stream_ms(const AVFrame* f, int stream) const {
        int64_t ts = f->best_effort_timestamp;
        if (ts == AV_NOPTS_VALUE) return -1;
        int64_t us = av_rescale_q(ts, fmt->streams[stream]->time_base, AVRational{1, 1000000});
        return us < zero_us ? 0 : (us - zero_us) / 1000;
    }

    // The frame's time from the first picture; sound may start a little before it.
    int64_t signed_ms(const AVFrame* f, int stream) const {
        int64_t ts = f->best_effort_timestamp;
        if (ts == AV_NOPTS_VALUE) return 0;
        int64_t us = av_rescale_q(ts, fmt->streams[stream]->time_base, AVRational{1, 1000000});
        // With the zero point at 500 ms, sound stamped 480 ms gives -20.
        return (us - zero_us) / 1000;
    }

    // A frame whose picture grew past the bounds midway (a damaged stream may
    // declare a new size) ends the movie; the decoder's own bound on the
    // pixels has already kept it from being allocated when it is too large.
    bool take_video() {
        if (!picture_fits(vframe->width, vframe->height)) return false;
        int64_t ms = stream_ms(vframe, video_stream);
        if (ms < 0 || ms <= last_video_ms) ms = last_video_ms < 0 ? 0 : last_video_ms + frame_ms;
        video_ms = last_video_ms = ms;
        return true;
    }

    bool take_sound() {
        // A damaged or odd file may change its sound's layout, format or rate
        // midway: the resampler follows, and never reads planes the frame lacks.
        if (aframe->ch_layout.nb_channels != swr_channels || aframe->format != swr_format ||
            aframe->sample_rate != swr_rate) {
            if (!open_resampler(aframe->ch_layout, aframe->format, aframe->sample_rate)) return false;
        }
        frame_audio_ms = audio_ms = signed_ms(aframe, sound_stream);
        frames_given = 0;
        return convert_sound(aframe->nb_samples);
    }

    // Converts up to kMoviePieceFrames of the frame's sound, or with `frames`
    // 0 the next piece of what the resampler kept of it: a long piece of sound
    // (or one at a low rate) comes out in pieces, never in one buffer of any size.
    bool convert_sound(int frames) {
        if (samples.size() < size_t(kMoviePieceFrames) * kMovieAudioChannels)
            samples.resize(size_t(kMoviePieceFrames) * kMovieAudioChannels);
        uint8_t* dst = reinterpret_cast<uint8_t*>(samples.data());
        // The frame's planes even when nothing more is read from them: no input
        // at all would tell the resampler that the sound has ended.
        int got = swr_convert(swr, &dst, kMoviePieceFrames, const_cast<const uint8_t**>(aframe->extended_data), frames);
        if (got < 0) return false;
        sample_frames = got;
        sound_pending = got == kMoviePieceFrames;
        return true;
    }

    // The next piece of the last frame's sound, its time moved on by the
    // pieces already given.
    bool take_sound_rest() {
        frames_given += sample_frames;
        if (!convert_sound(0)) return false;
        audio_ms = frame_audio_ms + frames_given * 1000 / kMovieAudioRate;
        return true;
    }

    // Receives from a decoder: 1 a frame, 0 none yet, -1 the stream ended or failed.
    static int receive(AVCodecContext* c, AVFrame* f) {
        int r = avcodec_receive_frame(c, f);
        if (r == 0) return 1;
        if (r == AVERROR(EAGAIN)) return 0;
        return -1;
    }

    Got next() {
        if (!fmt) return Got::End;
        for (;;) {
            if (!video_ended) {
                int r = receive(video, vframe);
                if (r > 0) {
                    if (!take_video()) return Got::End;
                    return Got::Video;
                }
                if (r < 0) video_ended = true;
            }
            if (sound_pending) {
                if (!take_sound_rest()) return Got::End;
                if (sample_frames > 0) return Got::Audio;
            }
            if (!sound_ended) {
                int r = receive(sound, aframe);
                if (r > 0) {
                    if (!take_sound()) return Got::End;
                    if (sample_frames > 0) return Got::Audio;
                    continue;
                }
                if (r < 0) sound_ended = true;
            }
            if (video_ended && sound_ended) return Got::End;
            if (input_ended) return Got::End;  // the decoders asked for input after their flush
            if (!read_packet()) return Got::End;
        }
    }

    // Feeds one packet to its decoder; false on a decoding error.
    bool read_packet() {
        int r = av_read_frame(fmt, packet);
        // The end of the file and a read error are treated alike. A null packet starts the flush,
        // after which the decoders hand out the frames they still hold; returning true lets next()
        // collect them.
        if (r < 0) {
            input_ended = true;
            if (!video_ended) avcodec_send_packet(video, nullptr);
            if (!sound_ended) avcodec_send_packet(sound, nullptr);
            return true;
        }
        bool ok = true;
        if (packet->stream_index == video_stream && !video_ended) {
            int s = avcodec_send_packet(video, packet);
            // A refused video packet stops the pass, except for EAGAIN, which only means that
            // frames must be received first.
            ok = s >= 0 || s == AVERROR(EAGAIN);
        } else if (packet->stream_index == sound_stream && !sound_ended) {
            int s = avcodec_send_packet(sound, packet);
            if (s < 0 && s != AVERROR(EAGAIN)) sound_ended = true;  // the picture plays on without sound
        }
        // Packets of other streams arrive here too; each packet read must be released before the
        // next is read into the same object.
        av_packet_unref(packet);
        return ok;
    }

    // Tries the start time first, then byte 0, and last a full reopening. When that fails too, it
    // returns false and the decoder is closed.
    bool rewind() {
        if (!fmt) return false;
        bool seeked = av_seek_frame(fmt, -1, fmt->start_time != AV_NOPTS_VALUE ? fmt->start_time : 0,
                                    AVSEEK_FLAG_BACKWARD) >= 0 ||
                      av_seek_frame(fmt, -1, 0, AVSEEK_FLAG_BYTE) >= 0;
        if (seeked) {
            // Flushing drops frames from the old position and ends the drained state, in which a
            // decoder would only keep reporting the end.
            if (video) avcodec_flush_buffers(video);
            if (sound) avcodec_flush_buffers(sound);
            // Initialising again discards samples left over from before the seek.
            if (swr) swr_init(swr);
            reset_flags();
            return true;
        }
        close();
        return open().ok();
    }

    void letterbox(int& x, int& y, int& w, int& h) const {
        AVRational sar = vframe->sample_aspect_ratio;
        double aspect = double(vframe->width) / vframe->height;
        if (sar.num > 0 && sar.den > 0) aspect *= av_q2d(sar);
        if (aspect >= double(kScreenWidth) / kScreenHeight) {
            w = kScreenWidth;
            h = std::clamp(int(kScreenWidth / aspect + 0.5), 1, kScreenHeight);
        } else {
            h = kScreenHeight;
            w = std::clamp(int(kScreenHeight * aspect + 0.5), 1, kScreenWidth);
        }
        x = (kScreenWidth - w) / 2;
        y = (kScreenHeight - h) / 2;
    }

    bool planes(MoviePlanes& out) const {
        if (vframe->format != AV_PIX_FMT_YUV420P || vframe->width <= 0 || vframe->height <= 0 ||
            vframe->width % 2 || vframe->height % 2 || vframe->color_range == AVCOL_RANGE_JPEG)
            return false;
        for (int i = 0; i < 3; ++i) {
            if (!vframe->data[i] || vframe->linesize[i] <= 0) return false;
            out.plane[i] = vframe->data[i];
            out.pitch[i] = vframe->linesize[i];
        }
        out.width = vframe->width;
        out.height = vframe->height;
        letterbox(out.x, out.y, out.w, out.h);
        return true;
    }

    void scale(uint32_t* picture) const {
        if (vframe->width <= 0 || vframe->height <= 0) {
            std::fill(picture, picture + kScreenWidth * kScreenHeight, kBlack);
            return;
        }
        int x, y, w, h;
        letterbox(x, y, w, h);
        sws = sws_getCachedContext(sws, vframe->width, vframe->height, AVPixelFormat(vframe->format), w, h,
                                   AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        int stride = FFALIGN(w * 4, 64);
        if (scaled.size() < size_t(stride) * size_t(h) + 64) scaled.resize(size_t(stride) * size_t(h) + 64);
        bool done = false;
        if (sws) {
            uint8_t* dst[4] = {scaled.data(), nullptr, nullptr, nullptr};
            int dst_stride[4] = {stride, 0, 0, 0};
            done = sws_scale(sws, vframe->data, vframe->linesize, 0, vframe->height, dst, dst_stride) == h;
        }
        // Rows top-down on the screen; the picture is stored bottom-up.
        for (int row = 0; row < kScreenHeight; ++row) {
            uint32_t* out = picture + size_t(kScreenHeight - 1 - row) * kScreenWidth;
            if (!done || row < y || row >= y + h) {
                std::fill(out, out + kScreenWidth, kBlack);
                continue;
            }
            std::fill(out, out + x, kBlack);
            std::memcpy(out + x, scaled.data() + size_t(row - y) * size_t(stride), size_t(w) * 4);
            std::fill(out + x + w, out + kScreenWidth, kBlack);
        }
    }
};

MovieDecoder::MovieDecoder() : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying the unique_ptr needs the complete Impl.
MovieDecoder::~MovieDecoder() = default;

Status MovieDecoder::open(const std::string& path, Streams streams) {
    // The previous movie is closed first, and the mode is set before opening, which reads it to
    // choose the streams.
    impl_->close();
    impl_->path = path;
    impl_->sound_only = streams == Streams::SoundOnly;
    impl_->pictures_only = streams == Streams::PicturesOnly;
    return impl_->open();
}

void MovieDecoder::close() { impl_->close(); }
bool MovieDecoder::is_open() const { return impl_->fmt != nullptr; }
bool MovieDecoder::has_audio() const { return impl_->sound != nullptr; }
MovieDecoder::Got MovieDecoder::next() { return impl_->next(); }
int64_t MovieDecoder::video_ms() const { return impl_->video_ms; }
void MovieDecoder::scale_video(uint32_t* picture) const { impl_->scale(picture); }
bool MovieDecoder::video_planes(MoviePlanes& out) const { return impl_->vframe && impl_->planes(out); }
const int16_t* MovieDecoder::audio() const { return impl_->samples.data(); }
int MovieDecoder::audio_frames() const { return impl_->sample_frames; }
int64_t MovieDecoder::audio_ms() const { return impl_->audio_ms; }
int64_t MovieDecoder::frame_ms() const { return impl_->frame_ms; }
bool MovieDecoder::rewind() { return impl_->rewind(); }

MovieInfo MovieDecoder::info() const {
    MovieInfo i;
    const Impl& m = *impl_;
    if (!m.fmt) return i;
    i.container = m.fmt->iformat && m.fmt->iformat->long_name ? m.fmt->iformat->long_name : "";
    if (m.video_stream >= 0) {
        const AVCodecParameters* par = m.fmt->streams[m.video_stream]->codecpar;
        i.video_codec = avcodec_get_name(par->codec_id);
        i.width = par->width;
        i.height = par->height;
    }
    if (m.sound_stream >= 0) {
        const AVCodecParameters* par = m.fmt->streams[m.sound_stream]->codecpar;
        i.sound_codec = avcodec_get_name(par->codec_id);
        i.sound_rate = par->sample_rate;
        i.sound_channels = par->ch_layout.nb_channels;
    }
    if (m.fmt->duration != AV_NOPTS_VALUE && m.fmt->duration > 0) i.duration_ms = m.fmt->duration / 1000;
    return i;
}

}  // namespace q
