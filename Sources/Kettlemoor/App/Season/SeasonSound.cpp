/*
 * Synthesises short effects from arithmetic and plays them through players built on first use.
 * play checks the switches, then calls make only when the map holds no player for that kind. make
 * computes the samples, append turns them into bytes and ChimeSound wraps them as a WAV. Noise
 * restarts from one seed in each make, which keeps the bytes identical.
 */
#include "Kettlemoor/App/Season/SeasonSound.hpp"

#include <cmath>
#include <numbers>

#include "Kettlemoor/Services/Draws/SplitMix64.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"

namespace kettlemoor {
namespace {

constexpr double peak = 26'000;

// Uniform noise from -1 to 1: a draw of 0 ... 2^53 inclusive by Lemire's method, so that both
// ends can occur.
class Noise {
public:
    double next() {
        __extension__ using Wide = unsigned __int128;
        constexpr std::uint64_t m = (std::uint64_t(1) << 53) + 1;
        constexpr std::uint64_t threshold = (0 - m) % m;
        // The high 64 bits of the product are the draw. A low half under the threshold is drawn
        // again, because keeping it would favour some results.
        Wide product = Wide(generator_.next()) * m;
        while (static_cast<std::uint64_t>(product) < threshold) product = Wide(generator_.next()) * m;
        const auto k = static_cast<std::uint64_t>(product >> 64);
        if (k == m - 1) return 1;
        return double(k) * std::ldexp(1.0, -53) * 2 - 1;
    }

private:
    SplitMix64 generator_{35};
};

// Stores the low byte first, as WAV needs: 0.5 becomes 13,000, or 0x32C8, written as C8 32.
// Clamping comes before the cast, so the level fits 16 bits.
void append(std::vector<std::uint8_t>& pcm, double value) {
    const double level = value >= 1 ? peak : std::max(value, -1.0) * peak;
    const auto sample = static_cast<std::int16_t>(level);  // towards zero
    const auto bits = static_cast<std::uint16_t>(sample);
    pcm.push_back(static_cast<std::uint8_t>(bits & 0xFF));
    pcm.push_back(static_cast<std::uint8_t>(bits >> 8));
}

}  // namespace

SeasonSound::SeasonSound(Environment environment) : env_(std::move(environment)) {}

SeasonSound& SeasonSound::shared() {
    static SeasonSound sounds({[] { return AppSettings::shared().friendSounds.get(); },
                               [] { return SpeechBubbleCenter::shared().isMuted(); }, ChimeSound::systemPlayers()});
    return sounds;
}

void SeasonSound::play(Kind kind) {
    if (!env_.soundsOn() || env_.muted()) return;
    auto& player = players_[kind];
    if (!player) player = env_.player(make(kind));
    if (!player) {
        // The lookup above inserted an empty entry; removing it leaves only usable players in the
        // map.
        players_.erase(kind);
        return;
    }
    player->playFromStart(1, 0.5);
}

std::vector<std::uint8_t> SeasonSound::make(Kind kind) {
    using std::numbers::pi;
    std::vector<std::uint8_t> pcm;
    Noise noise;
    double y = 0;
    // One-pole filter: y moves the fraction a of the way towards fresh noise, so a smaller a
    // sounds duller. y must outlive the call to carry over between samples.
    auto lowPass = [&](double a) {
        y += (noise.next() - y) * a;
        return y;
    };
    switch (kind) {
        case Kind::lift: {
            // 0.12 s at the sample rate; the half sine starts and ends near zero, which avoids
            // clicks.
            constexpr int count = 2'646;
            for (int i = 0; i < count; ++i) {
                const double filtered = lowPass(0.08);
                append(pcm, std::sin(pi * i / count) * filtered * 1.6);
            }
            break;
        }
        case Kind::rip: {
            constexpr int count = 7'056;
            for (int i = 0; i < count; ++i) {
                const double t = double(i) / count;
                const double flutter = std::sin((38 - 20 * t) * 2 * pi * t * 0.32) * 0.45 + 0.55;
                const double filtered = lowPass(0.45);
                // The min term ramps in over the first fortieth, about 176 samples, and the power
                // term fades out.
                append(pcm, std::pow(1 - t, 1.4) * (flutter * filtered) * std::min(40 * t, 1.0) * 0.55 * 1.8);
            }
            break;
        }
        case Kind::prize: {
            constexpr int note = 3'969;
            for (int i = 0; i < 2 * note; ++i) {
                // Time restarts at sample 3,969, so the second note gets its own attack and decay.
                const double tau = double(i % note) / sampleRate;
                const double frequency = i < note ? 784 : 1'175;
                append(pcm, std::exp(-9 * tau) * (std::sin(2 * pi * frequency * tau) * 0.35));
            }
            break;
        }
    }
    return ChimeSound::wav(pcm, sampleRate);
}

}  // namespace kettlemoor
