// A live walkie-talkie talk's share of one core on each side, against the cursor buddy lying still
// (the idle program) in the same run. One second of talk on the sending side: 50 blocks of 20 ms
// from the microphone cut into chunks, numbered, written as friend messages and framed for the
// link; on the receiving side: 50 such frames read back, put in order, decoded and handed to the
// sound stream. The counter "coreShare" is the time of one simulated second as a share of that
// second; a talk's budget is 2 % of one core on each side, the idle buddy's cost included.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "../Tests/Kettlemoor/App/Buddy/CursorBuddyTestSupport.hpp"
#include "CoreShare.hpp"
#include "Kettlemoor/Social/Voice/VoiceCodec.hpp"
#include "Kettlemoor/Social/Voice/VoicePlayer.hpp"
#include "Kettlemoor/Social/Voice/VoiceTalk.hpp"
#include "Platform/ManualQueue.hpp"

using namespace kettlemoor;
using namespace kettlemoor::buddytest;

namespace {

constexpr int kChunksPerSecond = 50;

// 20 ms of a 440 Hz tone as the microphone gives it.
std::string block() {
    std::vector<float> tone(320);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = float(0.25 * std::sin(2 * std::numbers::pi * 440 * double(i) / VoiceCodec::sampleRate));
    return VoiceCodec::encode(tone);
}

// A message as the link carries it: a 4-byte big-endian length, then the JSON.
std::string framed(const SocialMessage& message) {
    const std::string body = message.encode().value_or("");
    const auto n = std::uint32_t(body.size());
    return std::string{char(n >> 24), char(n >> 16), char(n >> 8), char(n)} + body;
}

struct Microphone : VoiceTalk::Capture {};

struct Stream : VoicePlayer::Output {
    void play(std::span<const float> samples) override {
        for (float x : samples) level += x;
    }
    bool running() const override { return true; }
    double level = 0;
};

BENCHMARK(buddyLyingStill)->Name("BM_BuddyLyingStill");

void BM_BuddyLyingStillWhileTalking(benchmark::State& state) {
    BuddyRig rig;
    rig.idle = 600;
    rig.buddy->start();
    platform::ManualQueue queue;
    std::function<void(std::string)> speak;
    std::size_t wire = 0;
    VoiceTalk talk({
        .queue = queue,
        .allowed = [] { return true; },
        .online = [](const std::string&) { return true; },
        .send = [&wire](const SocialMessage& message, const std::string&) { wire += framed(message).size(); },
        .openMicrophone = [&speak](std::function<void(bool)>,
                                   std::function<void(std::string)> captured) -> std::unique_ptr<VoiceTalk::Capture> {
            speak = std::move(captured);
            return std::make_unique<Microphone>();
        },
        .say = [](const std::string&) {},
    });
    const std::string sound = block();
    for (auto _ : state) {
        talk.begin("a");  // a talk lasts 30 seconds at most: each simulated second is one talk
        for (int i = 0; i < kChunksPerSecond; ++i) speak(sound);
        talk.end();
        rig.tickAfter(0.5);
        rig.tickAfter(0.5);
    }
    benchmark::DoNotOptimize(wire);
    reportShare(state, 1);
}
BENCHMARK(BM_BuddyLyingStillWhileTalking);

void BM_BuddyLyingStillWhileHearing(benchmark::State& state) {
    BuddyRig rig;
    rig.idle = 600;
    rig.buddy->start();
    platform::ManualQueue queue;
    Stream* stream = nullptr;
    VoicePlayer player({
        .queue = queue,
        .allowed = [] { return true; },
        .quiet = [] { return false; },
        .quietMode = [] { return false; },
        .notice = [](const std::string&, const std::string&) {},
        .nickname = [](const std::string&) -> std::optional<std::string> { return "보리"; },
        .visit = [](const std::string&, const std::string&) {},
        .open = [&stream, &queue](std::function<void(bool)> opened) -> std::unique_ptr<VoicePlayer::Output> {
            queue.post([opened] { opened(true); });
            auto made = std::make_unique<Stream>();
            stream = made.get();
            return made;
        },
    });
    const std::string sound = block();
    std::uint32_t seq = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::string> frames;
        for (int i = 0; i < kChunksPerSecond; ++i) frames.push_back(framed(SocialMessage{SocialMessage::Voice{++seq, sound}}));
        frames.push_back(framed(SocialMessage{SocialMessage::VoiceEnd{}}));
        state.ResumeTiming();
        for (const std::string& frame : frames) {
            auto decoded = SocialMessage::decode(std::string_view(frame).substr(4));
            if (decoded) player.receive(*decoded.message, "a");
            queue.advance(std::chrono::milliseconds(20));
        }
        rig.tickAfter(0.5);
        rig.tickAfter(0.5);
    }
    benchmark::DoNotOptimize(stream);
    reportShare(state, 1);
}
BENCHMARK(BM_BuddyLyingStillWhileHearing);

}  // namespace
