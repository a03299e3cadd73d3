// How long the walkie-talkie's sound takes from the microphone to the speaker: two friends' nodes
// linked over TLS on 127.0.0.1, a talk on one side and the player on the other, both on one Qt
// main loop. Each 20 ms block is stamped when the capture thread hands it over (as the record
// stream's thread does) and again when it reaches the write of the real playback stream, so the
// figure takes in the main queue, the chunking, the link both ways, the start-up hold of the
// player and the stream's own opening at the start of every talk. What the server holds ahead of
// the block at that moment comes on top before it is heard. Needs a sound server: run it under
// tools/audio-test.sh (tools/bench.sh does). Counters, in milliseconds: the median and worst delay
// to the write (medianMs, worstMs) and to the hearing (heardMedianMs, heardWorstMs), and the limit
// (limitMs, 150); lostBlocks counts the blocks never played.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <numbers>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "Desktop/Sound/VoiceStreams.hpp"
#include "Kettlemoor/Social/Core/FriendKeys.hpp"
#include "Kettlemoor/Social/Core/SocialNode.hpp"
#include "Kettlemoor/Social/Voice/VoiceCodec.hpp"
#include "Kettlemoor/Social/Voice/VoicePlayer.hpp"
#include "Kettlemoor/Social/Voice/VoiceTalk.hpp"
#include "Platform/Net/MemoryZeroconf.hpp"
#include "Platform/qt/OpenSslPskNetwork.hpp"
#include "Platform/qt/QtMainQueue.hpp"

using namespace kettlemoor;

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kLimitMs = 150;
constexpr int kTalks = 5;
constexpr int kBlocksPerTalk = 50;  // one second each
constexpr auto kBlock = std::chrono::milliseconds(20);

// When each block was handed over and when it reached the playback stream's write, by the block's
// number, which rides in its first sample.
struct Journey {
    std::mutex mutex;
    std::map<int, Clock::time_point> captured;
    std::map<int, Clock::time_point> written;
    std::map<int, Clock::time_point> heard;  // written, and what the server held ahead of it
};

// Block `number` of a 440 Hz tone; its first sample carries the number.
std::string block(int number) {
    std::vector<float> tone(VoiceCodec::chunkBytes / 2);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = float(0.25 * std::sin(2 * std::numbers::pi * 440 * double(i) / VoiceCodec::sampleRate));
    tone[0] = (float(number) + 0.5f) / 32767;  // the codec cuts toward zero
    return VoiceCodec::encode(tone);
}

int numberOf(std::span<const float> samples) { return int(std::lround(samples[0] * 32767)); }

// A microphone that hands over a block every 20 ms from its own thread, as the record stream does,
// numbering on from where the last one stopped.
class Microphone final : public VoiceTalk::Capture {
public:
    Microphone(Journey& journey, int& next, platform::MainQueue& queue, std::function<void(std::string)> captured)
        : worker_([&journey, &next, &queue, captured = std::move(captured), this] {
              auto due = Clock::now();
              std::unique_lock lock(mutex_);
              while (true) {
                  due += kBlock;
                  if (wake_.wait_until(lock, due, [this] { return stop_; })) return;
                  const int number = next++;
                  {
                      std::lock_guard stamp(journey.mutex);
                      journey.captured[number] = Clock::now();
                  }
                  queue.post([captured, bytes = block(number)] { captured(bytes); });
              }
          }) {}
    ~Microphone() override {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        worker_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread worker_;
};

// The desktop's playback stream, watched: a block has reached the stream's write once the stream
// holds nothing waiting any more (its writer takes everything waiting into one write).
class WatchedSpeaker final : public VoicePlayer::Output {
public:
    WatchedSpeaker(Journey& journey, std::unique_ptr<desktop::VoiceSpeaker> stream)
        : journey_(journey), stream_(std::move(stream)), watcher_([this] { watch(); }) {}
    ~WatchedSpeaker() override {
        stop_ = true;
        watcher_.join();
    }

    void play(std::span<const float> samples) override {
        std::lock_guard lock(mutex_);
        waiting_.push_back(numberOf(samples));
        stream_->play(samples);
    }
    bool running() const override { return stream_->running(); }

private:
    void watch() {
        while (!stop_) {
            {
                std::lock_guard lock(mutex_);
                if (!waiting_.empty() && stream_->held() == 0) {
                    const auto now = Clock::now();
                    const auto ahead = std::chrono::duration_cast<Clock::duration>(
                        std::chrono::duration<double>(stream_->serverDelay()));
                    std::lock_guard stamp(journey_.mutex);
                    for (int number : waiting_) {
                        journey_.written[number] = now;
                        journey_.heard[number] = now + ahead;
                    }
                    waiting_.clear();
                }
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    Journey& journey_;
    std::unique_ptr<desktop::VoiceSpeaker> stream_;
    std::mutex mutex_;
    std::vector<int> waiting_;
    std::atomic<bool> stop_ = false;
    std::thread watcher_;
};

QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "VoiceLatencyBench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Runs the main loop for `seconds`, or until `done` holds when one is given.
bool runFor(double seconds, const std::function<bool()>& done = {}) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        if (done && done()) return true;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return !done || done();
}

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_CaptureToPlaybackOnLoopback(benchmark::State& state) {
    application();
    // The private server's null sink, while no stream asks it for less, renders two seconds at a
    // time and takes a new stream's wish only once that block is over: a talk's second write
    // would wait up to two seconds for the stand-in sink, not for anything of ours. A silent
    // stream kept open for the whole run, once the sink has taken its latency, keeps the sink on
    // short blocks, as a desktop's sink is while it plays.
    std::atomic<int> keeperOpen = -1;
    const auto keeper = desktop::VoiceSpeaker::open([&keeperOpen](bool opened) { keeperOpen = opened; });
    if (!runFor(10, [&] { return keeperOpen >= 0; }) || keeperOpen == 0) {
        state.SkipWithError("no sound server: run under tools/audio-test.sh");
        return;
    }
    const std::vector<float> silence(VoiceCodec::sampleRate / 5, 0.0f);
    platform::QtMainQueue queue;
    platform::OpenSslPskNetwork network(queue);
    platform::MemoryZeroconfRegistry registry(queue);
    platform::MemoryZeroconf zeroconfA(registry, "127.0.0.1"), zeroconfB(registry, "127.0.0.1");
    FriendKeys keysA = FriendKeys::memory(), keysB = FriendKeys::memory();
    keysA.save(Bytes(32, 0x5a), "b");
    keysB.save(Bytes(32, 0x5a), "a");

    std::map<std::string, bool> online;
    const auto node = [&](const std::string& me, const std::string& other, FriendKeys keys,
                          platform::MemoryZeroconf& zeroconf) {
        auto made = std::make_shared<SocialNode>(me, std::move(keys), true,
                                                 SocialNodeServices{network, &zeroconf, queue, queue.clock()});
        made->friendIDs = [other] { return std::vector<std::string>{other}; };
        made->onOnline = [&online, me](const std::string&, bool up) { online[me] = up; };
        return made;
    };
    const auto anna = node("a", "b", keysA, zeroconfA);
    const auto bram = node("b", "a", keysB, zeroconfB);

    Journey journey;
    int next = 0;
    VoiceTalk talk({
        .queue = queue,
        .allowed = [] { return true; },
        .online = [](const std::string&) { return true; },
        .send = [&anna](const SocialMessage& message, const std::string& to) { anna->send(message, to); },
        .openMicrophone = [&](std::function<void(bool)>,
                              std::function<void(std::string)> captured) -> std::unique_ptr<VoiceTalk::Capture> {
            return std::make_unique<Microphone>(journey, next, queue, std::move(captured));
        },
        .say = [](const std::string&) {},
    });
    VoicePlayer player({
        .queue = queue,
        .allowed = [] { return true; },
        .quiet = [] { return false; },
        .quietMode = [] { return false; },
        .notice = {},
        .nickname = [](const std::string&) -> std::optional<std::string> { return "보리"; },
        .visit = {},
        .open = [&journey, &queue](std::function<void(bool)> opened) -> std::unique_ptr<VoicePlayer::Output> {
            return std::make_unique<WatchedSpeaker>(journey, desktop::VoiceSpeaker::open([&queue, opened](bool open) {
                queue.post([opened, open] { opened(open); });
            }));
        },
    });

    bram->onMessage = [&player](const std::string& from, const SocialMessage& message) {
        player.receive(message, from);
    };
    anna->start();
    bram->start();
    if (!runFor(15, [&] { return online["a"] && online["b"]; })) {
        state.SkipWithError("the friends' link did not come up");
        return;
    }
    // The stream's writer takes what it holds into one write at a time: once a second lot has
    // been taken, the server has accepted the whole first one, which it does only after a render.
    for (int lot = 0; lot < 2; ++lot) {
        keeper->play(silence);
        if (!runFor(5, [&] { return keeper->held() == 0; })) {
            state.SkipWithError("the sound server plays nothing");
            return;
        }
    }

    for (auto _ : state) {
        for (int i = 0; i < kTalks; ++i) {
            talk.begin("b");
            runFor(kBlocksPerTalk * 0.02 + 0.005);
            talk.end();
            runFor(VoicePlayer::idleStop + 0.3);  // the stream closes: the next talk opens it again
        }
    }
    anna->stop();
    bram->stop();

    std::vector<double> toWrite, toHearing;
    std::size_t lost = 0;
    {
        std::lock_guard lock(journey.mutex);
        for (const auto& [number, at] : journey.captured) {
            const auto written = journey.written.find(number);
            if (written == journey.written.end()) {
                ++lost;
                continue;
            }
            toWrite.push_back(milliseconds(written->second - at));
            toHearing.push_back(milliseconds(journey.heard[number] - at));
        }
    }
    if (toWrite.empty()) {
        state.SkipWithError("nothing reached the playback stream");
        return;
    }
    for (auto* delays : {&toWrite, &toHearing}) std::ranges::sort(*delays);
    state.counters["medianMs"] = toWrite[toWrite.size() / 2];
    state.counters["worstMs"] = toWrite.back();
    state.counters["heardMedianMs"] = toHearing[toHearing.size() / 2];
    state.counters["heardWorstMs"] = toHearing.back();
    state.counters["limitMs"] = kLimitMs;
    state.counters["lostBlocks"] = double(lost);
}
BENCHMARK(BM_CaptureToPlaybackOnLoopback)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
