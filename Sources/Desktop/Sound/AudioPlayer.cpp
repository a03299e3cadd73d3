// Desktop holds what needs a display: X11 overlay windows, screens, pointer, window list, idle
// time, sleep and session notices, global hot keys, sound.
#include "Desktop/Sound/AudioPlayer.hpp"
#include "Desktop/Sound/MediaDecoder.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <pulse/error.h>
#include <pulse/simple.h>
#include <sndfile.h>

#include "Platform/ProgramEnd.hpp"

namespace desktop {
namespace {

// Larger files are not read whole to be decoded.
constexpr off_t kLargestMediaFile = 64 << 20;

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

std::optional<PCM> readAll(SNDFILE* file, const SF_INFO& info) {
    if (!file) return std::nullopt;
    std::optional<PCM> result;
    if (info.channels > 0 && info.samplerate > 0 && info.frames > 0) {
        PCM pcm{info.samplerate, info.channels, std::vector<float>(size_t(info.frames) * size_t(info.channels))};
        const sf_count_t read = sf_readf_float(file, pcm.samples.data(), info.frames);
        if (read > 0) {
            pcm.samples.resize(size_t(read) * size_t(info.channels));
            result = std::move(pcm);
        }
    }
    sf_close(file);
    return result;
}

class PulsePlayer final : public AudioPlayer {
public:
    explicit PulsePlayer(PCM sound) : sound_(std::move(sound)) {}
    ~PulsePlayer() override { stopPlayback(); }

    double duration() const override { return sound_.duration(); }
    bool isPlaying() const override { return playing_.load(); }

    void playFromStart(double rate, double volume) override {
        stopPlayback();
        if (platform::ProgramEnd::begun()) return;
        stop_ = false;
        playing_ = true;
        // The end waits for the sound's thread while the main queue still exists.
        worker_ = std::thread([this, rate, volume, claim = platform::ProgramEnd::claim()]() mutable {
            run(rate, std::clamp(volume, 0.0, 1.0));
            claim.release();
        });
    }

private:
    void stopPlayback() {
        stop_ = true;
        if (worker_.joinable()) worker_.join();
        playing_ = false;
    }

    void run(double rate, double volume) {
        // Playing faster is playing at a higher sample rate: pitch and speed change together.
        pa_sample_spec format{PA_SAMPLE_S16LE, std::uint32_t(std::lround(sound_.sampleRate * rate)),
                            std::uint8_t(sound_.channels)};
        int error = 0;
        pa_simple* out =
            pa_simple_new(nullptr, "Kettlemoor", PA_STREAM_PLAYBACK, nullptr, "effect", &format, nullptr, nullptr, &error);
        if (out) {
            constexpr size_t kChunk = 2048;
            std::vector<std::int16_t> buffer;
            for (size_t at = 0; at < sound_.samples.size() && !stop_; at += kChunk) {
                const size_t n = std::min(kChunk, sound_.samples.size() - at);
                buffer.resize(n);
                for (size_t i = 0; i < n; ++i)
                    buffer[i] = std::int16_t(std::lround(std::clamp(sound_.samples[at + i] * volume, -1.0, 1.0) * 32767));
                if (pa_simple_write(out, buffer.data(), n * sizeof(std::int16_t), &error) < 0) break;
            }
            if (!stop_) pa_simple_drain(out, &error);
            pa_simple_free(out);
        }
        playing_ = false;
    }

    PCM sound_;
    std::atomic<bool> playing_ = false;
    std::atomic<bool> stop_ = false;
    std::thread worker_;
    const platform::Subscription ending_ = platform::ProgramEnd::stopping().connect([this] { stop_ = true; });
};

}  // namespace

std::optional<PCM> decodeSound(std::span<const std::uint8_t> bytes) {
    Memory memory{bytes};
    SF_VIRTUAL_IO io{memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
    SF_INFO info{};
    if (auto pcm = readAll(sf_open_virtual(&io, SFM_READ, &info, &memory), info)) return pcm;
    return decodeMedia(bytes);
}

std::optional<PCM> decodeSoundFile(const std::filesystem::path& file) {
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
        if (auto pcm = readAll(sf_open_fd(own, SFM_READ, &info, SF_TRUE), info)) {
            ::close(fd);
            return pcm;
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
    return bytes.empty() ? std::nullopt : decodeMedia(bytes);
}

std::unique_ptr<AudioPlayer> makeAudioPlayer(PCM sound) {
    if (sound.sampleRate <= 0 || sound.channels <= 0 || sound.channels > 8) return nullptr;
    return std::make_unique<PulsePlayer>(std::move(sound));
}

}  // namespace desktop
