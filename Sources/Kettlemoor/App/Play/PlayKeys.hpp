#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "Kettlemoor/App/Play/PlayBody.hpp"

namespace kettlemoor {

// The keys of play mode, as the key-capturing panel hands them over (Qt key codes). Alone, the
// player walks with the arrows or with W A S D; with a second player the arrows are the first
// player's and W A S D the second's. Shift runs; Esc asks to end. A second press of up, or of the
// same walking key, at most doubleTap seconds after the first counts as a quick pair.
class PlayKeys {
public:
    static constexpr double doubleTap = 0.3;

    explicit PlayKeys(bool twoPlayers = false) : twoPlayers_(twoPlayers) {}

    // A key pressed at uptime now; false for a key play mode does not use. A held key's repeats
    // change nothing.
    bool press(int key, double now, bool repeat = false);
    void release(int key);
    // Lets go of every key, as when the panel loses the keyboard.
    void clear();

    // What the player's keys hold now; the jump press is handed over once.
    PlayInput take(std::size_t player);
    // Some key of a player is held or a jump waits.
    bool busy() const;
    bool escaped() const { return escaped_; }

private:
    enum class Move : std::uint8_t;
    // The player a key belongs to and what it does, or false for a key of no player.
    bool route(int key, std::size_t& player, Move& what) const;

    // When a player last pressed up and a walking key (which one: -1 left, 1 right), so that a
    // quick second press makes a pair; the pair's second press starts afresh.
    struct Taps {
        std::optional<double> up;
        std::optional<double> side;
        int sideDirection = 0;
        int dashing = 0;  // the walking key of the dash held now, 0 for none
    };

    bool twoPlayers_;
    bool shift_ = false;
    bool escaped_ = false;
    std::array<PlayInput, 2> held_{};
    std::array<Taps, 2> taps_{};
};

}  // namespace kettlemoor
