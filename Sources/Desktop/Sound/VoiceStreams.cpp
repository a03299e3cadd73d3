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

#include "Platform/BlockingCall.hpp"
#include "Platform/ProgramEnd.hpp"

namespace desktop {
namespace {

constexpr std::uint32_t kRate = 16000;
constexpr std::uint32_t kBlockBytes = 640;  // 20 ms
// The server holds 60 ms ahead of the speaker at most, so what is played stays close to what was
// said.
constexpr std::uint32_t kPlaybackAhead = 3 * kBlockBytes;

// What a stream's thread shares with the stream's owner. The thread keeps it for as long as it
// runs, which may be longer than the owner; the stream goes with the last of them.
struct Shared {
    Shared() = default;
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;
    ~Shared() {
        if (stream) pa_simple_free(stream);
    }

    // Said by the owner as it goes, and by the program's end.
    void end() {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        wake.notify_all();
    }
    bool ended() const {
        std::lock_guard lock(mutex);
        return stop;
    }

    // On the stream's thread: opens the stream and tells the owner whether it did, unless the
    // owner is gone. True when the stream is open and wanted.
    bool open(pa_stream_direction_t direction, const pa_buffer_attr& attr) {
        platform::BlockingCall::expectOffUiThread("PulseAudio walkie-talkie stream open");
        const pa_sample_spec format{PA_SAMPLE_S16LE, kRate, 1};
        int error = 0;
        pa_simple* made =
            pa_simple_new(nullptr, "Kettlemoor", direction, nullptr, "walkie-talkie", &format, nullptr, &attr, &error);
        std::lock_guard lock(mutex);
        stream = made;
        failed = made == nullptr;
        if (stop || platform::ProgramEnd::begun()) return false;
        opened(made != nullptr);
        return made != nullptr;
    }

    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    std::atomic<bool> failed = false;  // the stream did not open, or broke
    std::function<void(bool)> opened;  // told under the mutex
    pa_simple* stream = nullptr;       // set by the stream's thread, under the mutex
};

// Starts the stream's thread: it opens the stream and, once open, runs it until its owner or the
// program's end stops it.
template <class State>
void launch(std::shared_ptr<State> state, pa_stream_direction_t direction, pa_buffer_attr attr) {
    if (platform::ProgramEnd::begun()) {
        state->failed = true;
        return;
    }
    std::thread([state = std::move(state), direction, attr, claim = platform::ProgramEnd::claim()]() mutable {
        if (state->open(direction, attr)) state->run();
        state.reset();
        claim.release();
    }).detach();
}

struct Recording final : Shared {
    std::function<void(std::string)> captured;  // told under the mutex, never once stopped

    void run() {
        platform::BlockingCall::expectOffUiThread("PulseAudio walkie-talkie record");
        std::string block(kBlockBytes, '\0');
        int error = 0;
        while (!ended()) {
            if (pa_simple_read(stream, block.data(), block.size(), &error) < 0) {
                failed = true;
                return;
            }
            std::lock_guard lock(mutex);
            if (stop) return;
            captured(block);
        }
    }
};

struct Playing final : Shared {
    std::deque<std::int16_t> waiting;  // under the mutex

    void run() {
        platform::BlockingCall::expectOffUiThread("PulseAudio walkie-talkie playback");
        std::vector<std::int16_t> block;
        int error = 0;
        while (true) {
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return stop || !waiting.empty(); });
                if (stop) return;
                block.assign(waiting.begin(), waiting.end());
                waiting.clear();
            }
            if (pa_simple_write(stream, block.data(), block.size() * sizeof(std::int16_t), &error) < 0) {
                failed = true;
                return;
            }
        }
    }
};

class PulseRecorder final : public VoiceRecorder {
public:
    explicit PulseRecorder(std::shared_ptr<Recording> state) : state_(std::move(state)) {}
    ~PulseRecorder() override { state_->end(); }

private:
    std::shared_ptr<Recording> state_;
    // Nothing is captured once the program ends.
    const platform::Subscription ending_ = platform::ProgramEnd::stopping().connect([state = state_] { state->end(); });
};

class PulseSpeaker final : public VoiceSpeaker {
public:
    explicit PulseSpeaker(std::shared_ptr<Playing> state) : state_(std::move(state)) {}
    ~PulseSpeaker() override { state_->end(); }

    void play(std::span<const float> samples) override {
        {
            std::lock_guard lock(state_->mutex);
            auto& waiting = state_->waiting;
            const std::size_t room = mostHeld - std::min(mostHeld, waiting.size());
            for (float x : samples.first(std::min(room, samples.size())))
                waiting.push_back(std::int16_t(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767)));
        }
        state_->wake.notify_one();
    }
    bool running() const override { return !state_->failed; }
    std::size_t held() const override {
        std::lock_guard lock(state_->mutex);
        return state_->waiting.size();
    }
    double serverDelay() const override {
        platform::BlockingCall::expectOffUiThread("PulseAudio walkie-talkie latency");
        pa_simple* stream = nullptr;
        {
            std::lock_guard lock(state_->mutex);
            stream = state_->stream;
        }
        if (!stream) return 0;
        int error = 0;
        const pa_usec_t delay = pa_simple_get_latency(stream, &error);
        return delay == pa_usec_t(-1) ? 0 : double(delay) / 1e6;
    }

private:
    std::shared_ptr<Playing> state_;
    // The program's end stops the thread; what is still held is not played.
    const platform::Subscription ending_ = platform::ProgramEnd::stopping().connect([state = state_] { state->end(); });
};

}  // namespace

std::unique_ptr<VoiceRecorder> VoiceRecorder::open(std::function<void(bool)> opened,
                                                   std::function<void(std::string)> captured) {
    const pa_buffer_attr attr{std::uint32_t(-1), std::uint32_t(-1), std::uint32_t(-1), std::uint32_t(-1), kBlockBytes};
    auto state = std::make_shared<Recording>();
    state->opened = std::move(opened);
    state->captured = std::move(captured);
    launch(state, PA_STREAM_RECORD, attr);
    return std::make_unique<PulseRecorder>(std::move(state));
}

std::unique_ptr<VoiceSpeaker> VoiceSpeaker::open(std::function<void(bool)> opened) {
    const pa_buffer_attr attr{std::uint32_t(-1), kPlaybackAhead, kBlockBytes, std::uint32_t(-1), std::uint32_t(-1)};
    auto state = std::make_shared<Playing>();
    state->opened = std::move(opened);
    launch(state, PA_STREAM_PLAYBACK, attr);
    return std::make_unique<PulseSpeaker>(std::move(state));
}

}  // namespace desktop
