/*
 * Computes single poses as plain values, without keeping any state between calls. The swing pose
 * follows from a strength, two flags and an optional flight angle, while the reaction pose samples
 * the shared reaction curves with motion always on.
 */
#include "Kettlemoor/App/BuddyFrames/BuddyPoses.hpp"

#include <algorithm>
#include <cmath>

namespace kettlemoor::BuddyPoses {

double growth(BuddyBoost boost) { return maxScale(boost) - 1; }

BuddyPose swing(double k, bool dizzy, bool windup, std::optional<double> fly, double growth, const HasGait& has) {
    BuddyPose pose;
    pose.scale = 1 + k * growth;
    // Dizziness decides only the gait; flight, wind-up or lean below still shapes the body.
    if (dizzy) {
        pose.gait = BuddyGait::dizzy;
    } else if (fly || k != 0) {
        pose.gait = !fly && k > 0.7 && has(BuddyGait::special) ? BuddyGait::special : BuddyGait::run;
    } else {
        pose.gait = BuddyGait::walk;
    }
    if (fly) {
        pose.angle = -*fly;
        pose.pivot = 0.5;
    } else if (windup) {
        pose.sx = 1.18;
        pose.sy = 0.78;
    } else if (k > 0) {
        // At k = 0.5 this gives a 6 degree lean, 1.075 wide and 0.95 high.
        pose.angle = -0.2094395102 * k;  // a forward lean of up to 12 degrees
        pose.sx = 1 + 0.15 * k;
        pose.sy = 1 - 0.1 * k;
    }
    pose.lines = k;
    return pose;
}

BuddyPose reaction(Reaction reaction, double t, double height, const HasGait& has) {
    const ReactionPose body = pose(reaction, t, false);
    BuddyPose result;
    result.angle = body.angle;
    result.sx = body.sx;
    result.sy = body.sy;
    result.pivot = spins(reaction) ? 0.5 : 0;
    // Rounded up to whole points: a lift of 0.15 at height 50 is 7.5 and becomes 8.
    result.rise = std::ceil(std::max(body.lift * height, 0.0));

    const BuddyGait own = gait(reaction);
    const BuddyGait standIn = own == BuddyGait::special ? BuddyGait::eat : BuddyGait::walk;
    // The first gait the character has wins; if it has none of them, gait stays empty.
    for (const BuddyGait candidate : {own, standIn, BuddyGait::walk}) {
        if (has(candidate)) {
            result.gait = candidate;
            break;
        }
    }
    result.facingLeft = reaction == Reaction::pout;
    return result;
}

}  // namespace kettlemoor::BuddyPoses
