#include "Kettlemoor/Social/Voice/VoiceTone.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "Kettlemoor/Social/Voice/VoiceCodec.hpp"
#include "Platform/ManualQueue.hpp"

namespace kettlemoor {
namespace {

using std::chrono::duration;

TEST(VoiceTone, HandsOverTheSamplesTheClockSaysAreDueHoweverLateItsTimerRuns) {
    struct Case {
        const char* name;
        double stall;  // the main thread busy this long, its timer held back, after the first second
    };
    const Case cases[] = {{"a timer on time", 0}, {"a timer 0.5 s late", 0.5}, {"a timer 3 s late", 3}};
    for (const auto& c : cases) {
        platform::ManualQueue queue;
        std::string heard;
        VoiceTone tone(queue, [&](std::string bytes) { heard += bytes; });
        queue.advance(duration<double>(1));
        queue.clock().advance(c.stall);
        queue.advance(duration<double>(4 - c.stall));
        // Five seconds of 16-bit samples, give or take the one tick at the end of the last.
        const auto samples = static_cast<std::int64_t>(heard.size() / 2);
        const std::int64_t fiveSeconds = 5 * VoiceCodec::sampleRate, tick = VoiceCodec::sampleRate / 50;
        EXPECT_LE(samples, fiveSeconds) << c.name;
        EXPECT_GT(samples, fiveSeconds - tick) << c.name;
        EXPECT_TRUE(heard == VoiceTone::samples(0, samples)) << c.name << ": one unbroken tone";
    }
}

TEST(VoiceTone, IsA440HertzSineAtAQuarterOfFullScale) {
    const auto samples = VoiceCodec::decode(VoiceTone::samples(0, VoiceCodec::sampleRate));
    int rises = 0;
    float peak = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (samples[i - 1] < 0 && samples[i] >= 0) ++rises;
        peak = std::max(peak, samples[i]);
    }
    EXPECT_NEAR(rises, 440, 1);
    EXPECT_NEAR(peak, 0.25, 0.001);
}

}  // namespace
}  // namespace kettlemoor
