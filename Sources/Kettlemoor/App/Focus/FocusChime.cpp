#include "Kettlemoor/App/Focus/FocusChime.hpp"

#include <array>
#include <memory>

#include "Kettlemoor/App/Kit/ChimeSound.hpp"

namespace kettlemoor::FocusChime {
namespace {

// A struck glass: a high fundamental with the inharmonic overtones of a thin bell, which die
// away faster than it does.
constexpr double kNote = 1567.98;
constexpr std::array<ChimeSound::Partial, 3> kGlass{{{1, 1, 3.2}, {2.76, 0.34, 6.5}, {5.40, 0.12, 11.0}}};
constexpr double kSeconds = 1.4;
constexpr int kSampleRate = 44'100;
constexpr double kVolume = 0.7;

}  // namespace

std::vector<std::uint8_t> sound() { return ChimeSound::make(kNote, kGlass, kSeconds, kSampleRate); }

void play() {
    static const std::unique_ptr<desktop::AudioPlayer> player = ChimeSound::systemPlayers()(sound());
    if (player) player->playFromStart(1, kVolume);
}

}  // namespace kettlemoor::FocusChime
