/*
 * Turns the wire number of a hit into a short synthesised sound. play() maps the number to a
 * noise, checks the switches and the gap, and on first use has make() build the WAV bytes from
 * which a player is created. One player and one last-ring time are kept for each noise, so
 * different noises may overlap while repeats of one are thinned out.
 */
#include "Kettlemoor/App/Throw/ThrowSound.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/Services/Draws/SplitMix64.hpp"
#include "Kettlemoor/Services/Throw/ThrowRules.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"

namespace kettlemoor {
namespace {

// Full scale stays below the 16-bit limit of 32,767, which leaves some headroom.
constexpr double kPeak = 24'000;

void append(std::vector<std::uint8_t>& pcm, double value) {
    const auto sample = static_cast<std::int16_t>(std::clamp(value, -1.0, 1.0) * kPeak);
    // Going through the unsigned type gives the two's complement bits, written low byte first as
    // WAV expects: -1.0 becomes -24,000, or 0xA240, and is stored as 0x40, 0xA2.
    const auto bits = static_cast<std::uint16_t>(sample);
    pcm.push_back(static_cast<std::uint8_t>(bits & 0xFF));
    pcm.push_back(static_cast<std::uint8_t>(bits >> 8));
}

// Noise from -1 to 1, the same sequence for every sound.
class Noise {
public:
    // The top 53 bits fit a double exactly; divided by 2^52 they span 0 up to but not including 2,
    // and less 1 gives the range.
    double next() { return double(generator_.next() >> 11) * std::ldexp(1.0, -52) - 1; }

private:
    SplitMix64 generator_{91};
};

// A tone gliding from one frequency to another under an exponential decay, with some noise.
std::vector<std::uint8_t> glide(double seconds, double from, double to, double decay, double noiseShare) {
    using std::numbers::pi;
    std::vector<std::uint8_t> pcm;
    Noise noise;
    double phase = 0, smooth = 0;
    // The fraction is dropped: 0.35 s at 22,050 Hz is 7,717.5, so 7,717 samples.
    const int count = static_cast<int>(seconds * ThrowSound::sampleRate);
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / count;
        const double frequency = from + (to - from) * t;
        // The phase is summed step by step, so the wave stays continuous while the frequency
        // changes. Computing it from the current frequency times the elapsed time would bend the
        // pitch away from the glide.
        phase += 2 * pi * frequency / ThrowSound::sampleRate;
        // A one-pole low-pass: each sample moves 0.3 of the way to the new noise value, which
        // softens the hiss.
        smooth += (noise.next() - smooth) * 0.3;
        // The first 60 samples, about 2.7 ms, fade in so that the sound does not start with a
        // click.
        const double attack = std::min(1.0, double(i) / 60);
        append(pcm, attack * std::exp(-decay * t) * ((1 - noiseShare) * std::sin(phase) + noiseShare * smooth * 2));
    }
    return pcm;
}

}  // namespace

ThrowSound::ThrowSound(Environment environment) : env_(std::move(environment)) {}

ThrowSound& ThrowSound::shared() {
    static ThrowSound sounds({platform::SystemClock::shared(), [] { return AppSettings::shared().friendSounds.get(); },
                              [] { return SpeechBubbleCenter::shared().isMuted(); }, ChimeSound::systemPlayers()});
    return sounds;
}

std::optional<ThrowNoise> ThrowSound::noise(std::int64_t wire) {
    if (wire == ThrowRules::bumpWire) return ThrowNoise::thump;
    if (wire == ThrowRules::scareWire) return ThrowNoise::boing;
    if (const ThrowItem* item = Throwables::item(wire)) return item->sound;
    return std::nullopt;
}

void ThrowSound::play(std::int64_t wire) {
    const auto kind = noise(wire);
    if (!kind || !env_.soundsOn() || env_.muted()) return;
    const double now = env_.clock.uptime();
    // Measured from the last time the noise really played; hits dropped here do not push the time
    // forward, so a steady flood still rings about every `gap` seconds.
    if (const auto last = rang_.find(*kind); last != rang_.end() && now - last->second < gap) return;
    auto& player = players_[*kind];
    if (!player) player = env_.player(make(*kind));
    if (!player) {
        // Drops the empty slot that the lookup above made. No time is noted either, so the next
        // hit tries again at once.
        players_.erase(*kind);
        return;
    }
    rang_[*kind] = now;
    player->playFromStart(1, 0.5);
}

std::vector<std::uint8_t> ThrowSound::make(ThrowNoise kind) {
    std::vector<std::uint8_t> pcm;
    switch (kind) {
        case ThrowNoise::thump: pcm = glide(0.14, 140, 60, 6, 0.3); break;
        case ThrowNoise::boing: pcm = glide(0.35, 220, 520, 3, 0); break;
        case ThrowNoise::rustle: pcm = glide(0.12, 900, 700, 5, 0.9); break;
        case ThrowNoise::squeak: pcm = glide(0.16, 1200, 1700, 4, 0.05); break;
        case ThrowNoise::splat: pcm = glide(0.2, 300, 120, 5, 0.7); break;
        case ThrowNoise::puff: pcm = glide(0.18, 500, 300, 7, 0.95); break;
    }
    return ChimeSound::wav(pcm, sampleRate);
}

}  // namespace kettlemoor
