/*
 * Produces a steady sine in place of recorded sound; the timer drives tick(), which hands over the
 * samples due since the last call.
 */
#include "Kettlemoor/Social/Voice/VoiceTone.hpp"

#include <cmath>
#include <numbers>
#include <vector>

#include "Kettlemoor/Social/Voice/VoiceCodec.hpp"

namespace kettlemoor {

VoiceTone::VoiceTone(platform::MainQueue& queue, std::function<void(std::string bytes)> captured)
    : queue_(queue), captured_(std::move(captured)), started_(queue.clock().uptime()) {
    timer_ = queue_.every(tickSeconds, tickSeconds / 5, [this] { tick(); });
}

std::string VoiceTone::samples(std::int64_t from, std::int64_t count) {
    std::vector<float> wave(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)));
    constexpr double step = 2 * std::numbers::pi * frequency / VoiceCodec::sampleRate;
    for (std::size_t i = 0; i < wave.size(); ++i) {
        wave[i] = static_cast<float>(level * std::sin(step * static_cast<double>(from + static_cast<std::int64_t>(i))));
    }
    return VoiceCodec::encode(wave);
}

void VoiceTone::tick() {
    // Counted from the start, not from the last tick, so rounding never adds up. At 16,000 samples
    // a second, 0.05 s gives 800 due; with 320 handed over, the next 480 go out and the wave
    // continues without a jump.
    const auto due = static_cast<std::int64_t>(std::floor((queue_.clock().uptime() - started_) * VoiceCodec::sampleRate));
    if (due <= handed_) return;
    std::string bytes = samples(handed_, due - handed_);
    handed_ = due;
    captured_(std::move(bytes));
}

}  // namespace kettlemoor
