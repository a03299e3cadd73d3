// Desktop holds what needs a display: X11 overlay windows, screens, pointer, window list, idle
// time, sleep and session notices, global hot keys, sound.
#include "Desktop/Sound/AudioPlayer.hpp"
#include "Desktop/Sound/MediaDecoder.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <pulse/error.h>
#include <pulse/simple.h>
#include <sndfile.h>

#include "Platform/BlockingCall.hpp"
#include "Platform/ProgramEnd.hpp"

namespace desktop {
namespace {

// Larger files are not read whole to be decoded.
constexpr off_t kLargestMediaFile = 64 << 20;

// The most channels a player plays.
constexpr int kMostChannels = 8;

// libsndfile reads from memory through these.
struct Memory {
    std::span<const std::uint8_t> bytes;
    sf_count_t offset = 0;
};

sf_count_t memoryLength(void* user) { return sf_count_t(static_cast<Memory*>(user)->bytes.size()); }
sf_count_t memorySeek(sf_count_t offset, int whence, void* user) {
    auto* m = static_cast<Memory*>(user);
    const sf_count_t size = sf_count_t(m->bytes.size());
    sf_count_t to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? m->offset + offset : size + offset;
    m->offset = std::clamp<sf_count_t>(to, 0, size);
    return m->offset;
}
sf_count_t memoryRead(void* out, sf_count_t count, void* user) {
    auto* m = static_cast<Memory*>(user);
    const sf_count_t n = std::min(count, sf_count_t(m->bytes.size()) - m->offset);
    if (n <= 0) return 0;
    std::memcpy(out, m->bytes.data() + m->offset, size_t(n));
    m->offset += n;
    return n;
}
sf_count_t memoryWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t memoryTell(void* user) { return static_cast<Memory*>(user)->offset; }

// What libsndfile made of a sound: its samples, or none with `refused` when it reads the sound but
// the sound is longer than the caller plays or has more channels or a higher rate than a player
// plays; none without `refused` when it does not read it (FFmpeg may).
struct SndfileRead {
    std::optional<PCM> pcm;
    bool refused = false;
};

// The frames are read in pieces and the buffer grows with what really comes: a header's count of
// frames is only a claim (an MP3's Xing header may claim trillions in a few bytes).
SndfileRead readAll(SNDFILE* file, const SF_INFO& info, double longestSeconds) {
    if (!file) return {};
    constexpr sf_count_t kChunkFrames = 1 << 14;
    SndfileRead result;
    if (info.channels > kMostChannels || info.samplerate > int(PA_RATE_MAX)) {
        result.refused = true;
    } else if (info.channels > 0 && info.samplerate > 0) {
        const auto channels = std::size_t(info.channels);
        const auto most = sf_count_t(std::max(0.0, std::floor(longestSeconds * info.samplerate)));
        PCM pcm{info.samplerate, info.channels, {}};
        sf_count_t frames = 0;
        while (frames <= most) {
            // One frame past the most tells a sound that is too long.
            const sf_count_t want = std::min(kChunkFrames, most + 1 - frames);
            pcm.samples.resize(std::size_t(frames + want) * channels);
            const sf_count_t got = sf_readf_float(file, pcm.samples.data() + std::size_t(frames) * channels, want);
            if (got <= 0) break;
            frames += got;
        }
        pcm.samples.resize(std::size_t(frames) * channels);
        pcm.samples.shrink_to_fit();
        result.refused = frames > most;
        if (frames > 0 && !result.refused) result.pcm = std::move(pcm);
    }
    sf_close(file);
    return result;
}

// FFmpeg's sound, when it is no longer than the caller plays.
std::optional<PCM> withinLength(std::optional<PCM> pcm, double longestSeconds) {
    if (pcm && pcm->duration() > longestSeconds) return std::nullopt;
    return pcm;
}

class PulsePlayer final : public AudioPlayer {
public:
    explicit PulsePlayer(PCM sound) : sound_(std::make_shared<const PCM>(std::move(sound))) {}
    ~PulsePlayer() override { stopPlayback(); }

    double duration() const override { return sound_->duration(); }
    bool isPlaying() const override { return run_ && run_->playing.load(); }

    void playFromStart(double rate, double volume) override {
        stopPlayback();
        if (platform::ProgramEnd::begun()) return;
        run_ = std::make_shared<Run>();
        // A sound server that does not answer holds the sound's thread in a call that cannot be
        // cut short, never the caller: the thread keeps what it plays, and the end waits for it
        // only as long as it waits for every worker.
        std::thread([sound = sound_, run = run_, rate, volume = std::clamp(volume, 0.0, 1.0),
                     claim = platform::ProgramEnd::claim()]() mutable {
            play(*sound, *run, rate, volume);
            run->playing = false;
            claim.release();
        }).detach();
    }

private:
    // One playing of the sound, shared with its thread.
    struct Run {
        std::atomic<bool> playing = true;
        std::atomic<bool> stop = false;
    };

    void stopPlayback() {
        if (run_) run_->stop = true;
        run_.reset();
    }

    static void play(const PCM& sound, const Run& run, double rate, double volume) {
        platform::BlockingCall::expectOffUiThread("PulseAudio playback");
        // Playing faster is playing at a higher sample rate: pitch and speed change together.
        pa_sample_spec format{PA_SAMPLE_S16LE, std::uint32_t(std::lround(sound.sampleRate * rate)),
                            std::uint8_t(sound.channels)};
        int error = 0;
        pa_simple* out =
            pa_simple_new(nullptr, "Kettlemoor", PA_STREAM_PLAYBACK, nullptr, "effect", &format, nullptr, nullptr, &error);
        if (!out) return;
        constexpr size_t kChunk = 2048;
        std::vector<std::int16_t> buffer;
        for (size_t at = 0; at < sound.samples.size() && !run.stop; at += kChunk) {
            const size_t n = std::min(kChunk, sound.samples.size() - at);
            buffer.resize(n);
            for (size_t i = 0; i < n; ++i)
                buffer[i] = std::int16_t(std::lround(std::clamp(sound.samples[at + i] * volume, -1.0, 1.0) * 32767));
            if (pa_simple_write(out, buffer.data(), n * sizeof(std::int16_t), &error) < 0) break;
        }
        if (!run.stop) pa_simple_drain(out, &error);
        pa_simple_free(out);
    }

    std::shared_ptr<const PCM> sound_;
    std::shared_ptr<Run> run_;  // the playing asked for last, until it is stopped
    const platform::Subscription ending_ = platform::ProgramEnd::stopping().connect([this] { stopPlayback(); });
};

}  // namespace

std::optional<PCM> decodeSound(std::span<const std::uint8_t> bytes, double longestSeconds) {
    Memory memory{bytes};
    SF_VIRTUAL_IO io{memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
    SF_INFO info{};
    if (auto read = readAll(sf_open_virtual(&io, SFM_READ, &info, &memory), info, longestSeconds); read.pcm || read.refused)
        return std::move(read.pcm);
    return withinLength(decodeMedia(bytes), longestSeconds);
}

std::optional<PCM> decodeSoundFile(const std::filesystem::path& file, double longestSeconds) {
    // The file itself, never what a link points to, opened without waiting on a pipe.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    SF_INFO info{};
    // libsndfile gets a copy of the descriptor: it may close what it was given when it fails.
    if (const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0); own >= 0) {
        if (auto read = readAll(sf_open_fd(own, SFM_READ, &info, SF_TRUE), info, longestSeconds); read.pcm || read.refused) {
            ::close(fd);
            return std::move(read.pcm);
        }
    }
    // What libsndfile does not read (AAC in .m4a) goes to FFmpeg, whole.
    std::vector<std::uint8_t> bytes;
    if (st.st_size <= kLargestMediaFile && ::lseek(fd, 0, SEEK_SET) == 0) {
        bytes.resize(std::size_t(st.st_size));
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n <= 0) break;
            got += std::size_t(n);
        }
        bytes.resize(got);
    }
    ::close(fd);
    return bytes.empty() ? std::nullopt : withinLength(decodeMedia(bytes), longestSeconds);
}

std::unique_ptr<AudioPlayer> makeAudioPlayer(PCM sound) {
    if (sound.sampleRate <= 0 || sound.channels <= 0 || sound.channels > kMostChannels) return nullptr;
    return std::make_unique<PulsePlayer>(std::move(sound));
}

}  // namespace desktop
