/*
 * Decodes the first suitable sound stream of a container held in memory into interleaved float
 * samples. FFmpeg pulls its input through two callbacks over a Reader, which keeps the position in
 * the caller's bytes. Decoding::run opens the container, the decoder and the sample converter in
 * that order, then feeds packets and lets drain() append the converted frames to pcm_. The bytes
 * are only viewed, so they must stay alive until the call returns.
 */
#include "Media/FFmpegDecoder.hpp"

#include <algorithm>
#include <cstring>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace media {
namespace {

using desktop::PCM;

constexpr int kIOBuffer = 1 << 14;
// With 44100 Hz stereo this allows 3600 * 44100 * 2 = 317,520,000 floats.
constexpr double kLongestSeconds = 3600;

struct Reader {
    std::span<const std::uint8_t> bytes;
    std::int64_t at = 0;
};

// FFmpeg's read callback. The end is reported as AVERROR_EOF, not as 0 bytes. A 40000-byte input
// asked for 16384 at a time gives 16384, 16384, 7232, then the end.
int readPacket(void* user, std::uint8_t* out, int size) {
    auto* r = static_cast<Reader*>(user);
    const std::int64_t left = std::int64_t(r->bytes.size()) - r->at;
    if (left <= 0) return AVERROR_EOF;
    const int n = int(std::min<std::int64_t>(size, left));
    std::memcpy(out, r->bytes.data() + r->at, std::size_t(n));
    r->at += n;
    return n;
}

std::int64_t seekTo(void* user, std::int64_t offset, int whence) {
    auto* r = static_cast<Reader*>(user);
    const auto size = std::int64_t(r->bytes.size());
    // A size query, not a move: the position must stay as it was.
    if (whence & AVSEEK_SIZE) return size;
    // The mask drops flags FFmpeg may add to whence, such as AVSEEK_FORCE. With 1000 bytes,
    // SEEK_END and -128 lead to 872.
    const std::int64_t base = (whence & 3) == SEEK_CUR ? r->at : (whence & 3) == SEEK_END ? size : 0;
    const std::int64_t to = base + offset;
    // Landing exactly on the end is allowed, and the next read then reports it. A refused seek
    // leaves the position alone.
    if (to < 0 || to > size) return -1;
    r->at = to;
    return to;
}

struct IOFree {
    void operator()(AVIOContext* io) const {
        // FFmpeg may have replaced the buffer given at creation, so the one the context holds now
        // is freed, and before the context that points to it.
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
};
struct InputClose {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecFree {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct SwrFree {
    void operator()(SwrContext* s) const { swr_free(&s); }
};
struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};

class Decoding {
public:
    // Good for one run per object, since pcm_ is moved out at the end and the members hold that
    // run's state.
    std::optional<PCM> run(std::span<const std::uint8_t> bytes) {
        reader_.bytes = bytes;
        auto* buffer = static_cast<std::uint8_t*>(av_malloc(kIOBuffer));
        if (!buffer) return std::nullopt;
        io_.reset(avio_alloc_context(buffer, kIOBuffer, 0, &reader_, readPacket, nullptr, seekTo));
        // Until the context exists nothing else owns the buffer, so it is freed by hand here;
        // afterwards IOFree does it.
        if (!io_) {
            av_free(buffer);
            return std::nullopt;
        }
        AVFormatContext* format = avformat_alloc_context();
        if (!format) return std::nullopt;
        format->pb = io_.get();
        // Tells FFmpeg that the I/O context is ours, so closing the input leaves it to io_.
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
        if (avformat_open_input(&format, nullptr, nullptr, nullptr) < 0) return std::nullopt;  // frees format
        format_.reset(format);
        if (avformat_find_stream_info(format, nullptr) < 0) return std::nullopt;
        const AVCodec* codec = nullptr;
        stream_ = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
        if (stream_ < 0 || !codec) return std::nullopt;
        codec_.reset(avcodec_alloc_context3(codec));
        if (!codec_ || avcodec_parameters_to_context(codec_.get(), format->streams[stream_]->codecpar) < 0 ||
            avcodec_open2(codec_.get(), codec, nullptr) < 0)
            return std::nullopt;
        const int channels = codec_->ch_layout.nb_channels;
        if (codec_->sample_rate <= 0 || channels <= 0) return std::nullopt;
        SwrContext* swr = nullptr;
        // Rate and channel layout are the same on both sides; only the sample format changes, from
        // the decoder's own, often planar, to interleaved float.
        if (swr_alloc_set_opts2(&swr, &codec_->ch_layout, AV_SAMPLE_FMT_FLT, codec_->sample_rate, &codec_->ch_layout,
                                codec_->sample_fmt, codec_->sample_rate, 0, nullptr) < 0)
            return std::nullopt;
        swr_.reset(swr);
        if (swr_init(swr) < 0) return std::nullopt;

        pcm_.sampleRate = codec_->sample_rate;
        pcm_.channels = channels;
        // Counted in single floats, not in frames, to compare directly with samples.size().
        limit_ = std::size_t(kLongestSeconds * pcm_.sampleRate) * std::size_t(channels);
        std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
        frame_.reset(av_frame_alloc());
        if (!packet || !frame_) return std::nullopt;
        while (av_read_frame(format, packet.get()) >= 0) {
            // A damaged packet is left out; the decoder goes on with the next one.
            const bool taken = packet->stream_index == stream_ && avcodec_send_packet(codec_.get(), packet.get()) >= 0;
            av_packet_unref(packet.get());
            if (taken && !drain()) return std::nullopt;
        }
        // A null packet marks the end of input, so the decoder hands out the frames it still held
        // back.
        avcodec_send_packet(codec_.get(), nullptr);
        if (!drain()) return std::nullopt;
        if (pcm_.samples.empty()) return std::nullopt;
        return std::move(pcm_);
    }

private:
    // Takes every frame the decoder has ready; false once the sound is too long.
    bool drain() {
        while (avcodec_receive_frame(codec_.get(), frame_.get()) >= 0) {
            // An upper bound in samples per channel. The vector grows by that much, then shrinks
            // to what was really written: room for 1030 stereo samples adds 2060 floats, and 1024
            // made leave 2048.
            const int room = swr_get_out_samples(swr_.get(), frame_->nb_samples);
            if (room > 0) {
                const std::size_t at = pcm_.samples.size();
                pcm_.samples.resize(at + std::size_t(room) * std::size_t(pcm_.channels));
                auto* out = reinterpret_cast<std::uint8_t*>(pcm_.samples.data() + at);
                const int made = swr_convert(swr_.get(), &out, room, const_cast<const std::uint8_t**>(frame_->extended_data),
                                             frame_->nb_samples);
                // A failed conversion returns a negative count, taken as 0, so that frame adds
                // nothing and decoding goes on.
                pcm_.samples.resize(at + std::size_t(std::max(made, 0)) * std::size_t(pcm_.channels));
            }
            av_frame_unref(frame_.get());
            // Checked after each frame, so memory passes the limit by one frame's samples at most.
            if (pcm_.samples.size() > limit_) return false;
        }
        return true;
    }

    Reader reader_;
    // Declared in the order they are made, so they go in the reverse one.
    std::unique_ptr<AVIOContext, IOFree> io_;
    std::unique_ptr<AVFormatContext, InputClose> format_;
    std::unique_ptr<AVCodecContext, CodecFree> codec_;
    std::unique_ptr<SwrContext, SwrFree> swr_;
    std::unique_ptr<AVFrame, FrameFree> frame_;
    int stream_ = -1;
    std::size_t limit_ = 0;
    PCM pcm_;
};

}  // namespace

std::optional<PCM> decodeWithFFmpeg(std::span<const std::uint8_t> bytes) {
    // What FFmpeg would print about a damaged file is of no use to the user: the caller reports it.
    av_log_set_level(AV_LOG_QUIET);
    return Decoding().run(bytes);
}

}  // namespace media
