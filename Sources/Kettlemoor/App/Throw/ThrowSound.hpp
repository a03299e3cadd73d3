#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "Kettlemoor/App/Kit/ChimeSound.hpp"
#include "Kettlemoor/Services/Throw/Throwables.hpp"
#include "Platform/Clock.hpp"

namespace kettlemoor {

// The sounds of hits in the throwing game, synthesised in memory the first time each is played
// and then kept as ready players. Main thread only.
class ThrowSound {
public:
    struct Environment {
        const platform::Clock& clock;
        std::function<bool()> soundsOn;  // the desktop friends' sounds switch
        std::function<bool()> muted;     // the speech service's mute
        ChimeSound::PlayerMaker player;
    };
    explicit ThrowSound(Environment environment);
    static ThrowSound& shared();

    // The noise of a hit by wire number: a bump thumps, the scare boings, the kiss is silent and
    // a throwable makes its own noise; none for an unknown number.
    static std::optional<ThrowNoise> noise(std::int64_t wire);

    // Plays the hit's noise unless sounds are off or muted, or the same noise rang less than
    // `gap` seconds ago (a flood of hits stays one sound).
    void play(std::int64_t wire);

    // The whole WAV file: 16-bit mono at 22,050 Hz, the same bytes on every call.
    static std::vector<std::uint8_t> make(ThrowNoise noise);

    static constexpr std::uint32_t sampleRate = 22'050;
    static constexpr double gap = 0.08;

private:
    Environment env_;
    std::map<ThrowNoise, std::unique_ptr<desktop::AudioPlayer>> players_;
    std::map<ThrowNoise, double> rang_;
};

}  // namespace kettlemoor
