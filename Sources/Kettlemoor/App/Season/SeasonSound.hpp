#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "Kettlemoor/App/Kit/ChimeSound.hpp"
#include "Desktop/Sound/AudioPlayer.hpp"

namespace kettlemoor {

// The season board's three sound effects, synthesised in memory the first time each is played
// while sounds are allowed, then kept as ready players. Main thread only.
class SeasonSound {
public:
    enum class Kind : std::uint8_t { lift, rip, prize };

    struct Environment {
        std::function<bool()> soundsOn;  // the desktop friends' sounds switch
        std::function<bool()> muted;     // the speech service's mute
        ChimeSound::PlayerMaker player;
    };
    explicit SeasonSound(Environment environment);
    static SeasonSound& shared();

    // Silent while the sounds are off or muted, and when no player can be made (nothing is kept
    // then, so the next play tries again). A sound still playing starts over.
    void play(Kind kind);

    // The whole WAV file: 16-bit mono at 22,050 Hz, the same bytes on every call.
    static std::vector<std::uint8_t> make(Kind kind);

    static constexpr std::uint32_t sampleRate = 22'050;

private:
    Environment env_;
    std::map<Kind, std::unique_ptr<desktop::AudioPlayer>> players_;
};

}  // namespace kettlemoor
