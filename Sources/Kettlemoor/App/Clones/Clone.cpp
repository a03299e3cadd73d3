// App/Clones holds the desktop clones.
#include "Kettlemoor/App/Clones/Clone.hpp"

#include <algorithm>

#include "Kettlemoor/App/Buddy/Reaction.hpp"
#include "Kettlemoor/App/Kit/IdleBob.hpp"

namespace kettlemoor {
namespace {

// Reactions whose own gait is missing that borrow the walk rather than the eating frames.
bool borrowsWalk(Reaction r) {
    switch (r) {
        case Reaction::jump:
        case Reaction::spin:
        case Reaction::surprised:
        case Reaction::sneeze:
        case Reaction::dizzy:
        case Reaction::pout: return true;
        default: return false;
    }
}

}  // namespace

// A fling outranks a reaction, and a reaction outranks being held, hopping, sitting or walking.
BuddyGait Clone::gait() const {
    if (fling) return BuddyGait::run;
    if (!react) {
        if (held || inAir()) return BuddyGait::walk;
        // Standing and sitting need the ground line to have arrived too; a clone that is only
        // changing height still moves its legs.
        if (walk.state != MeadowWalk::State::walk && ground == groundTarget)
            return walk.state == MeadowWalk::State::sit ? BuddyGait::sleep : BuddyGait::stand;
        return running ? BuddyGait::run : BuddyGait::walk;
    }
    const BuddyGait own = kettlemoor::gait(react->r);
    if (has(own)) return own;
    if (borrowsWalk(react->r)) return BuddyGait::walk;
    return has(BuddyGait::eat) ? BuddyGait::eat : BuddyGait::walk;
}

double Clone::period(BuddyGait g) {
    switch (g) {
        case BuddyGait::walk:
        case BuddyGait::special:
        case BuddyGait::dizzy: return 0.12;
        case BuddyGait::run: return 0.07;
        case BuddyGait::eat: return 0.22;
        case BuddyGait::sulk: return 0.38;
        case BuddyGait::sleep:
        case BuddyGait::stand:
        case BuddyGait::study: return 0.5;
    }
    return 0.5;
}

void Clone::advance(double dt, bool animate) {
    clock += dt;
    // The clock restarts at 0 instead of keeping the remainder, so a late call moves one frame
    // only: 0.5 s while walking (0.12 s a frame) is one step, not four.
    if (animate && clock >= period(gait())) {
        clock = 0;
        ++frame;
    }
}

std::optional<ClonePose> Clone::pose(double now, bool animate, bool still, double scale) const {
    auto found = frames.find(gait());
    if (found == frames.end()) found = frames.find(BuddyGait::walk);
    if (found == frames.end() || found->second.empty()) return std::nullopt;
    const SpriteFrames& list = found->second;
    // frame grows without wrapping and is shared by gaits with different numbers of pictures, so
    // it is wrapped here: frame 7 of a four-picture gait shows index 3.
    const std::size_t index = animate ? static_cast<std::size_t>(std::max(frame, 0)) % list.size() : 0;

    ClonePose p;
    p.image = list[index];
    p.size = size;
    p.mirrored = facingLeft;
    p.smooth = smooth;
    double lift = 0;
    // A flung clone turns about its middle. With reduced motion it is drawn without the spin.
    if (fling && !still) {
        p.angle = -fling->spin;
        p.pivot = size.height / 2;
    } else if (react) {
        const ReactionPose r = kettlemoor::pose(react->r, now - react->start, still);
        lift = r.lift;
        p.angle = r.angle;
        p.sx = r.sx;
        p.sy = r.sy;
        p.pivot = spins(react->r) ? size.height / 2 : 0;
    }
    // lift is a share of the height: 0.5 on a sprite 60 points high raises the feet by 30.
    p.feet = {walk.x, ground + walk.y + lift * size.height};
    if (bobs(animate)) p.bob = IdleBob::onPixels(now, phase, scale);
    return p;
}

Clone::HotArea Clone::hotArea(const ClonePose& shown) const {
    const double y = shown.feet.y;
    // With ground 0, feet at 30 and height 50, a hopping clone gets a frame from 0 to 80, its
    // picture at 30 inside it and the ground spot at 0. At rest the frame is just the sprite's
    // box.
    const bool raised = react.has_value() || inAir();
    const double bottom = std::min(y, ground);
    const double top = raised ? std::max(y, ground) : y;
    HotArea area;
    area.frame = {walk.x - size.width / 2, bottom, size.width, top - bottom + size.height};
    area.drawn = {0, y - bottom, size.width, size.height};
    if (raised) area.groundSpot = desktop::Rect{0, ground - bottom, size.width, size.height};
    return area;
}

}  // namespace kettlemoor
