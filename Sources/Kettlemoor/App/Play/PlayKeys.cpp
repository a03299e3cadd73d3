/*
 * Turns key presses and releases into the PlayInput of up to two players. press() and release()
 * send a key through route() to a player's slot and change what is held there, while the tap times
 * kept beside it find quick pairs. take() then reads a slot once per step and uses up the waiting
 * jump.
 */
#include "Kettlemoor/App/Play/PlayKeys.hpp"

#include <Qt>

namespace kettlemoor {

enum class PlayKeys::Move : std::uint8_t { left, right, up, down };

bool PlayKeys::route(int key, std::size_t& player, Move& what) const {
    switch (key) {
        case Qt::Key_Left: player = 0, what = Move::left; return true;
        case Qt::Key_Right: player = 0, what = Move::right; return true;
        case Qt::Key_Up: player = 0, what = Move::up; return true;
        case Qt::Key_Down: player = 0, what = Move::down; return true;
        default: break;
    }
    // The arrows have returned by now. With one player, W A S D fill the same slot 0 as the
    // arrows.
    player = twoPlayers_ ? 1 : 0;
    switch (key) {
        case Qt::Key_A: what = Move::left; return true;
        case Qt::Key_D: what = Move::right; return true;
        case Qt::Key_W: what = Move::up; return true;
        case Qt::Key_S: what = Move::down; return true;
        default: return false;
    }
}

namespace {

// A quick second press: the first is forgotten, so a third press begins a new pair.
bool paired(std::optional<double>& last, double now) {
    // Presses at 10.0, 10.2 and 10.3: the second is 0.2 after the first and pairs, which empties
    // the time, so the third counts as a first press.
    const bool quick = last && now - *last <= PlayKeys::doubleTap;
    last = quick ? std::nullopt : std::optional<double>(now);
    return quick;
}

}  // namespace

bool PlayKeys::press(int key, double now, bool repeat) {
    if (key == Qt::Key_Escape) {
        escaped_ = true;
        return true;
    }
    if (key == Qt::Key_Shift) {
        shift_ = true;
        return true;
    }
    std::size_t player = 0;
    Move what = Move::left;
    if (!route(key, player, what)) return false;
    // The key still counts as used, but its repeats must not reach paired(), where they could pass
    // for a quick second press.
    if (repeat) return true;
    PlayInput& input = held_[player];
    Taps& taps = taps_[player];
    if (what == Move::up) {
        input.jump = true;
        input.up = true;
        input.highJump = paired(taps.up, now);
    } else if (what == Move::left || what == Move::right) {
        const int direction = what == Move::left ? -1 : 1;
        (direction < 0 ? input.left : input.right) = true;
        // Changing direction forgets the earlier press, so left, right, left in quick succession
        // makes no pair.
        if (taps.sideDirection != direction) taps.side.reset();
        taps.sideDirection = direction;
        if (paired(taps.side, now)) taps.dashing = direction;
        // Follows the key that began the dash: pressing the other walking key leaves it on until
        // that first key is released.
        input.dash = taps.dashing != 0;
    } else if (what == Move::down) {
        input.down = true;
    }
    return true;
}

void PlayKeys::release(int key) {
    if (key == Qt::Key_Shift) {
        shift_ = false;
        return;
    }
    std::size_t player = 0;
    Move what = Move::left;
    if (!route(key, player, what)) return;
    PlayInput& input = held_[player];
    Taps& taps = taps_[player];
    if (what == Move::left) input.left = false;
    if (what == Move::right) input.right = false;
    if (what == Move::down) input.down = false;
    if (what == Move::up) input.up = false;
    if ((what == Move::left && taps.dashing < 0) || (what == Move::right && taps.dashing > 0)) {
        taps.dashing = 0;
        input.dash = false;
    }
}

// An Esc already pressed stays recorded; PlayMode::start() makes a new PlayKeys to drop it.
void PlayKeys::clear() {
    held_ = {};
    taps_ = {};
    shift_ = false;
}

PlayInput PlayKeys::take(std::size_t player) {
    if (player >= held_.size()) return {};
    PlayInput input = held_[player];
    // Shift belongs to no player, so it makes both run.
    input.run = shift_;
    held_[player].jump = false;
    held_[player].highJump = false;
    return input;
}

bool PlayKeys::busy() const {
    for (const PlayInput& input : held_) {
        if (input.left || input.right || input.down || input.jump || input.up) return true;
    }
    return false;
}

}  // namespace kettlemoor
