#include "Desktop/Sound/VoiceStreams.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include <pulse/error.h>
#include <pulse/simple.h>

#include "Platform/ProgramEnd.hpp"

namespace desktop {
namespace {

constexpr std::uint32_t kRate = 16000;
constexpr std::uint32_t kBlockBytes = 640;  // 20 ms
// The server holds 60 ms ahead of the speaker at most, so what is played stays close to what was
// said.
constexpr std::uint32_t kPlaybackAhead = 3 * kBlockBytes;

pa_simple* openStream(pa_stream_direction_t direction, const char* name, const pa_buffer_attr& attr) {
    const pa_sample_spec format{PA_SAMPLE_S16LE, kRate, 1};
    int error = 0;
    return pa_simple_new(nullptr, "Kettlemoor", direction, nullptr, name, &format, nullptr, &attr, &error);
}

class PulseRecorder final : public VoiceRecorder {
public:
    PulseRecorder(pa_simple* stream, std::function<void(std::string)> captured)
        : stream_(stream), captured_(std::move(captured)), worker_([this, claim = platform::ProgramEnd::claim()]() mutable {
              run();
              claim.release();
          }) {}
    ~PulseRecorder() override {
        stop_ = true;
        worker_.join();
        pa_simple_free(stream_);
    }

private:
    void run() {
        std::string block(kBlockBytes, '\0');
        int error = 0;
        while (!stop_) {
            if (pa_simple_read(stream_, block.data(), block.size(), &error) < 0) return;
            if (!stop_) captured_(block);
        }
    }

    pa_simple* stream_;
    std::function<void(std::string)> captured_;
    std::atomic<bool> stop_ = false;
    std::thread worker_;
    // Nothing is captured once the program ends: the end waits for the thread, not the owner.
    const platform::Subscription ending_ = platform::ProgramEnd::stopping().connect([this] { stop_ = true; });
};

class PulseSpeaker final : public VoiceSpeaker {
public:
    explicit PulseSpeaker(pa_simple* stream)
        : stream_(stream), worker_([this, claim = platform::ProgramEnd::claim()]() mutable {
              run();
              claim.release();
          }) {}
    ~PulseSpeaker() override {
        stop();
        worker_.join();
        pa_simple_free(stream_);
    }

    void play(std::span<const float> samples) override {
        {
            std::lock_guard lock(mutex_);
            const std::size_t room = mostHeld - std::min(mostHeld, waiting_.size());
            for (float x : samples.first(std::min(room, samples.size())))
                waiting_.push_back(std::int16_t(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767)));
        }
        wake_.notify_one();
    }
    bool running() const override { return !failed_; }
    std::size_t held() const override {
        std::lock_guard lock(mutex_);
        return waiting_.size();
    }
    double serverDelay() const override {
        int error = 0;
        const pa_usec_t delay = pa_simple_get_latency(stream_, &error);
        return delay == pa_usec_t(-1) ? 0 : double(delay) / 1e6;
    }

private:
    void stop() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
    }

    void run() {
        std::vector<std::int16_t> block;
        int error = 0;
        while (true) {
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || !waiting_.empty(); });
                if (stop_) return;
                block.assign(waiting_.begin(), waiting_.end());
                waiting_.clear();
            }
            if (pa_simple_write(stream_, block.data(), block.size() * sizeof(std::int16_t), &error) < 0) {
                failed_ = true;
                return;
            }
        }
    }

    pa_simple* stream_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::int16_t> waiting_;
    bool stop_ = false;
    std::atomic<bool> failed_ = false;
    std::thread worker_;
    // The program's end stops the thread; what is still held is not played.
    const platform::Subscription ending_ = platform::ProgramEnd::stopping().connect([this] { stop(); });
};

}  // namespace

std::unique_ptr<VoiceRecorder> VoiceRecorder::open(std::function<void(std::string)> captured) {
    const pa_buffer_attr attr{std::uint32_t(-1), std::uint32_t(-1), std::uint32_t(-1), std::uint32_t(-1), kBlockBytes};
    pa_simple* stream = openStream(PA_STREAM_RECORD, "walkie-talkie", attr);
    if (!stream) return nullptr;
    return std::make_unique<PulseRecorder>(stream, std::move(captured));
}

std::unique_ptr<VoiceSpeaker> VoiceSpeaker::open() {
    const pa_buffer_attr attr{std::uint32_t(-1), kPlaybackAhead, kBlockBytes, std::uint32_t(-1), std::uint32_t(-1)};
    pa_simple* stream = openStream(PA_STREAM_PLAYBACK, "walkie-talkie", attr);
    if (!stream) return nullptr;
    return std::make_unique<PulseSpeaker>(stream);
}

}  // namespace desktop
