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
#include "Platform/MainQueue.hpp"
#include "Platform/ProgramEnd.hpp"

namespace desktop {
namespace {

constexpr std::uint32_t kRate = 16000;
constexpr std::uint32_t kBlockBytes = 640;  // 20 ms
// The server holds 60 ms ahead of the speaker at most, so what is played stays close to what was
// said.
constexpr std::uint32_t kPlaybackAhead = 3 * kBlockBytes;

pa_simple* openStream(pa_stream_direction_t direction, const pa_buffer_attr& attr) {
    platform::BlockingCall::expectOffUiThread("PulseAudio walkie-talkie stream open");
    const pa_sample_spec format{PA_SAMPLE_S16LE, kRate, 1};
    int error = 0;
    return pa_simple_new(nullptr, "Kettlemoor", direction, nullptr, "walkie-talkie", &format, nullptr, &attr, &error);
}

// What a stream's thread shares with the stream's owner; the thread keeps it for as long as it
// runs, which may be longer than the owner.
struct StreamState {
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;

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
};

// Opens the stream, hands its owner (or none) to the queue and runs the stream until the owner or
// the program's end stops it.
template <class Owner, class Opened>
void openAndRun(platform::MainQueue& queue, const std::shared_ptr<typename Owner::State>& state,
                pa_stream_direction_t direction, const pa_buffer_attr& attr, Opened& opened) {
    // The end stops the stream even when its owner never reached the queue's thread.
    const platform::Subscription ending = platform::ProgramEnd::stopping().connect(
        [weak = std::weak_ptr<typename Owner::State>(state)] {
            if (const auto shared = weak.lock()) shared->end();
        });
    if (platform::ProgramEnd::begun()) return;
    pa_simple* stream = openStream(direction, attr);
    if (!platform::ProgramEnd::begun()) {
        auto handed = std::make_shared<std::unique_ptr<typename Owner::Base>>();
        if (stream) *handed = std::make_unique<Owner>(state);
        queue.post([opened = std::move(opened), handed] { opened(std::move(*handed)); });
        if (stream) Owner::run(stream, *state);
    }
    if (stream) pa_simple_free(stream);
}

template <class Owner, class Opened>
void launch(platform::MainQueue& queue, pa_stream_direction_t direction, const pa_buffer_attr& attr,
            std::shared_ptr<typename Owner::State> state, Opened opened) {
    if (platform::ProgramEnd::begun()) return;
    std::thread([&queue, direction, attr, state = std::move(state), opened = std::move(opened),
                 claim = platform::ProgramEnd::claim()]() mutable {
        openAndRun<Owner>(queue, state, direction, attr, opened);
        claim.release();
    }).detach();
}

class PulseRecorder final : public VoiceRecorder {
public:
    using Base = VoiceRecorder;
    struct State : StreamState {
        std::function<void(std::string)> captured;  // called under the mutex, never once stopped
    };

    explicit PulseRecorder(std::shared_ptr<State> state) : state_(std::move(state)) {}
    ~PulseRecorder() override { state_->end(); }

    static void run(pa_simple* stream, State& state) {
        platform::BlockingCall::expectOffUiThread("PulseAudio record");
        std::string block(kBlockBytes, '\0');
        int error = 0;
        while (!state.ended()) {
            if (pa_simple_read(stream, block.data(), block.size(), &error) < 0) return;
            std::lock_guard lock(state.mutex);
            if (state.stop) return;
            state.captured(block);
        }
    }

private:
    std::shared_ptr<State> state_;
};

class PulseSpeaker final : public VoiceSpeaker {
public:
    using Base = VoiceSpeaker;
    struct State : StreamState {
        std::deque<std::int16_t> waiting;
        std::atomic<bool> failed = false;
    };

    explicit PulseSpeaker(std::shared_ptr<State> state) : state_(std::move(state)) {}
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

    static void run(pa_simple* stream, State& state) {
        platform::BlockingCall::expectOffUiThread("PulseAudio playback");
        std::vector<std::int16_t> block;
        int error = 0;
        while (true) {
            {
                std::unique_lock lock(state.mutex);
                state.wake.wait(lock, [&state] { return state.stop || !state.waiting.empty(); });
                if (state.stop) return;
                block.assign(state.waiting.begin(), state.waiting.end());
                state.waiting.clear();
            }
            if (pa_simple_write(stream, block.data(), block.size() * sizeof(std::int16_t), &error) < 0) {
                state.failed = true;
                return;
            }
        }
    }

private:
    std::shared_ptr<State> state_;
};

}  // namespace

void VoiceRecorder::open(platform::MainQueue& queue, std::function<void(std::string)> captured, Opened opened) {
    const pa_buffer_attr attr{std::uint32_t(-1), std::uint32_t(-1), std::uint32_t(-1), std::uint32_t(-1), kBlockBytes};
    auto state = std::make_shared<PulseRecorder::State>();
    state->captured = std::move(captured);
    launch<PulseRecorder>(queue, PA_STREAM_RECORD, attr, std::move(state), std::move(opened));
}

void VoiceSpeaker::open(platform::MainQueue& queue, Opened opened) {
    const pa_buffer_attr attr{std::uint32_t(-1), kPlaybackAhead, kBlockBytes, std::uint32_t(-1), std::uint32_t(-1)};
    launch<PulseSpeaker>(queue, PA_STREAM_PLAYBACK, attr, std::make_shared<PulseSpeaker::State>(), std::move(opened));
}

}  // namespace desktop
