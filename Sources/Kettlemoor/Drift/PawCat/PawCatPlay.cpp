#include "Kettlemoor/Drift/PawCat/PawCatPlay.hpp"

namespace kettlemoor {

bool PawPlay::grab(double now) {
    const bool catchable = phase == Phase::running || (phase == Phase::raised && raisedAt && now - *raisedAt < window);
    if (catchable) phase = Phase::caught;
    return catchable;
}

bool PawPlay::tick(double now) {
    if (phase != Phase::raised || !raisedAt || now - *raisedAt < window) return false;
    phase = Phase::slammed;
    return true;
}

}  // namespace kettlemoor
