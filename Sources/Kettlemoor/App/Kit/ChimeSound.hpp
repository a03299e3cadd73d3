#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "Desktop/Sound/AudioPlayer.hpp"
#include "Platform/Clock.hpp"

namespace kettlemoor {

// Bell chimes on five pentatonic notes, and the in-memory 16-bit mono WAV writer that every
// synthesised sound of the desktop characters uses.
class ChimeSound {
public:
    struct Partial {
        double ratio;  // to the note
        double amp;
        double decay;  // per second
    };
    static constexpr std::array<double, 5> notes{1318.5, 1480.0, 1661.2, 1975.5, 2217.5};
    static constexpr std::array<Partial, 4> bell{{{1, 1, 2.4}, {2.4, 0.42, 4.2}, {4.1, 0.2, 7.0}, {6.8, 0.08, 11.0}}};
    static constexpr double minimumGap = 0.15;  // at most one chime this often, program-wide

    // A whole WAV file of the tone.
    static std::vector<std::uint8_t> make(double freq, std::span<const Partial> partials, double seconds, int sampleRate);
    // Little-endian 16-bit mono samples wrapped in a WAV file.
    static std::vector<std::uint8_t> wav(std::span<const std::uint8_t> samples, std::uint32_t sampleRate);

    using PlayerMaker = std::function<std::unique_ptr<desktop::AudioPlayer>(const std::vector<std::uint8_t>& wav)>;
    struct Environment {
        const platform::Clock& clock;
        std::function<bool()> soundsOn;  // the desktop friends' sounds switch
        std::function<bool()> muted;     // the speech service's mute: quiet mode, a meeting...
        PlayerMaker player;
    };
    explicit ChimeSound(Environment environment);
    static ChimeSound& shared();

    // Rings note (any integer, taken modulo 5) at a volume (above 1 plays as 1), or silently
    // does nothing: volume 0, sounds off, muted, or too soon after the last chime.
    void play(int note, double volume);
    double lastRing() const { return lastRing_; }

    // The player maker of the program: decodes the bytes and plays them on the sound server.
    static PlayerMaker systemPlayers();

private:
    Environment env_;
    std::map<int, std::unique_ptr<desktop::AudioPlayer>> players_;
    double lastRing_ = 0;
};

}  // namespace kettlemoor
