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
    player = twoPlayers_ ? 1 : 0;
    switch (key) {
        case Qt::Key_A: what = Move::left; return true;
        case Qt::Key_D: what = Move::right; return true;
        case Qt::Key_W: what = Move::up; return true;
        case Qt::Key_S: what = Move::down; return true;
        default: return false;
    }
}

bool PlayKeys::press(int key, bool repeat) {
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
    if (repeat) return true;
    PlayInput& input = held_[player];
    switch (what) {
        case Move::left: input.left = true; break;
        case Move::right: input.right = true; break;
        case Move::up: input.jump = true; break;
        case Move::down: input.down = true; break;
        default: break;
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
    if (what == Move::left) input.left = false;
    if (what == Move::right) input.right = false;
    if (what == Move::down) input.down = false;
}

void PlayKeys::clear() {
    held_ = {};
    shift_ = false;
}

PlayInput PlayKeys::take(std::size_t player) {
    if (player >= held_.size()) return {};
    PlayInput input = held_[player];
    input.run = shift_;
    held_[player].jump = false;
    return input;
}

bool PlayKeys::busy() const {
    for (const PlayInput& input : held_) {
        if (input.left || input.right || input.down || input.jump) return true;
    }
    return false;
}

}  // namespace kettlemoor
