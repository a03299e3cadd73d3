/*
 * Synthesises bell tones as WAV bytes and rings them through cached players. play checks volume,
 * switch, gap and mute, then finds the player of the note; on first use make computes the samples,
 * wav puts the header before them and the environment's maker turns the bytes into a player. Each
 * of the five notes is thus synthesised once, unless its player could not be made.
 */
#include "Kettlemoor/App/Kit/ChimeSound.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"

namespace kettlemoor {
namespace {

// Lowest byte first, as WAV wants: 44100, or 0xAC44, becomes 44 AC 00 00.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
void putText(std::vector<std::uint8_t>& out, const char* text) {
    for (; *text; ++text) out.push_back(std::uint8_t(*text));
}

}  // namespace

// The span holds bytes, not samples, so its size goes into the data length unchanged.
std::vector<std::uint8_t> ChimeSound::wav(std::span<const std::uint8_t> samples, std::uint32_t sampleRate) {
    const auto n = std::uint32_t(samples.size());
    std::vector<std::uint8_t> out;
    out.reserve(44 + samples.size());
    putText(out, "RIFF");
    // The RIFF length leaves out its own first 8 bytes: 44 bytes of header less 8 is 36, plus the
    // data.
    put32(out, 36 + n);
    putText(out, "WAVEfmt ");
    put32(out, 16);
    put16(out, 1);  // integer PCM
    put16(out, 1);  // one channel
    put32(out, sampleRate);
    // Bytes per second, at two bytes for each mono sample: 44100 gives 88200.
    put32(out, sampleRate * 2);
    put16(out, 2);
    put16(out, 16);
    putText(out, "data");
    put32(out, n);
    out.insert(out.end(), samples.begin(), samples.end());
    return out;
}

std::vector<std::uint8_t> ChimeSound::make(double freq, std::span<const Partial> partials, double seconds,
                                           int sampleRate) {
    const double count = std::floor(seconds * sampleRate);
    // A zero or negative length gives no samples, and the result is a bare header.
    const std::size_t n = count > 0 ? std::size_t(count) : 0;
    double sum = 0;
    for (const Partial& p : partials) sum += p.amp;
    // The bell's amplitudes add up to 1.7, so its sum is divided by 1.7 and cannot pass full
    // scale. A total below 1 is not boosted.
    const double norm = std::max(1.0, sum);
    std::vector<std::uint8_t> samples;
    samples.reserve(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = double(i) / sampleRate;
        double s = 0;
        for (const Partial& p : partials)
            s += p.amp * std::exp(-p.decay * t) * std::sin(2 * std::numbers::pi * freq * p.ratio * t);
        s /= norm;
        // A 2 ms rise from zero, about 88 samples at 44100 per second, softens the start so that
        // it does not click.
        if (t < 0.002) s *= t / 0.002;
        const auto sample = std::int16_t(std::trunc(std::clamp(s, -1.0, 1.0) * 30000));
        const auto bits = std::uint16_t(sample);
        samples.push_back(std::uint8_t(bits));
        samples.push_back(std::uint8_t(bits >> 8));
    }
    return wav(samples, std::uint32_t(sampleRate));
}

ChimeSound::ChimeSound(Environment environment) : env_(std::move(environment)) {}

ChimeSound& ChimeSound::shared() {
    static ChimeSound chimes({platform::SystemClock::shared(), [] { return AppSettings::shared().friendSounds.get(); },
                              [] { return SpeechBubbleCenter::shared().isMuted(); }, systemPlayers()});
    return chimes;
}

ChimeSound::PlayerMaker ChimeSound::systemPlayers() {
    return [](const std::vector<std::uint8_t>& bytes) -> std::unique_ptr<desktop::AudioPlayer> {
        auto pcm = desktop::decodeSound(bytes);
        return pcm ? desktop::makeAudioPlayer(std::move(*pcm)) : nullptr;
    };
}

void ChimeSound::play(int note, double volume) {
    const double now = env_.clock.uptime();
    // Written as a negated comparison so that a NaN volume is turned away too. A chime refused
    // here leaves lastRing_ alone and does not lengthen the gap.
    if (!(volume > 0) || !env_.soundsOn() || now - lastRing_ < minimumGap || env_.muted()) return;
    lastRing_ = now;
    // The remainder keeps the sign of the note in C++, so 5 is added before the second one: -1
    // becomes 4, and 7 becomes 2.
    const int index = ((note % 5) + 5) % 5;
    auto& player = players_[index];
    if (!player) player = env_.player(make(notes[size_t(index)], bell, 1.6, 44100));
    if (!player) {
        players_.erase(index);  // the next ring tries again
        return;
    }
    player->playFromStart(1, std::min(volume, 1.0));
}

}  // namespace kettlemoor
