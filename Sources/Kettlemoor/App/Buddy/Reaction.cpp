/*
 * Describes each reaction through stateless lookups: how long it lasts, which gait plays under it,
 * which mark floats over it and how the body is bent at a given moment. The pose depends only on
 * the reaction and the elapsed time, so any moment can be sampled in any order. It takes its
 * cut-off from the duration table, and every motion has to fit inside that span.
 */
#include "Kettlemoor/App/Buddy/Reaction.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kDegree = std::numbers::pi / 180;
// A parabola for u from 0 to 1: 0 at both ends and 1 at u = 0.5, so a lift starts and lands on the
// ground.
double hop(double u) { return 4 * u * (1 - u); }
}  // namespace

double duration(Reaction r) {
    switch (r) {
        case Reaction::hearts: return 1.2;
        case Reaction::jump: return 0.9;
        case Reaction::spin: return 1.0;
        case Reaction::blush: return 1.4;
        case Reaction::surprised: return 1.0;
        case Reaction::giggle: return 1.2;
        case Reaction::sneeze: return 1.2;
        case Reaction::dizzy: return 2.2;
        case Reaction::pout: return 2.2;
        case Reaction::party: return 1.3;
    }
    return 1.0;
}

BuddyGait gait(Reaction r) {
    switch (r) {
        case Reaction::hearts:
        case Reaction::blush:
        case Reaction::giggle:
        case Reaction::party: return BuddyGait::special;
        case Reaction::dizzy: return BuddyGait::dizzy;
        case Reaction::pout: return BuddyGait::sulk;
        default: return BuddyGait::stand;
    }
}

// Has to name the same reactions whose pose turns through kTwoPi; otherwise a full turn would
// swing about the foot.
bool spins(Reaction r) { return r == Reaction::spin || r == Reaction::party; }

std::optional<ReactionMark> mark(Reaction r) {
    switch (r) {
        case Reaction::hearts: return ReactionMark{"♥", MarkColor::pink};
        case Reaction::blush: return ReactionMark{"///", MarkColor::pink};
        case Reaction::surprised: return ReactionMark{"!", MarkColor::orange};
        case Reaction::giggle: return ReactionMark{"♪", MarkColor::purple};
        case Reaction::sneeze: return ReactionMark{tessel::L("에취!"), MarkColor::teal};
        case Reaction::dizzy: return ReactionMark{"@", MarkColor::indigo};
        case Reaction::pout: return ReactionMark{tessel::L("흥!"), MarkColor::red};
        case Reaction::party: return ReactionMark{"🎉", MarkColor::yellow};
        default: return std::nullopt;
    }
}

ReactionPose pose(Reaction r, double t, bool still) {
    // The end is exclusive: a jump sampled at exactly 0.9 s is already back in the rest pose.
    if (still || t < 0 || t >= duration(r)) return {};
    switch (r) {
        case Reaction::hearts:
            if (t < 0.4) return {0.15 * hop(t / 0.4)};
            return {};
        case Reaction::jump:
            if (t < 0.6) return {0.6 * hop(t / 0.6)};
            return {};
        case Reaction::spin:
            // The turn reaches a full circle as the hop lands at 0.6 s, so dropping to angle 0
            // afterwards shows no jump.
            if (t < 0.6) return {0.15 * hop(t / 0.6), kTwoPi * (t / 0.6)};
            return {};
        case Reaction::blush: return {0, std::sin(8 * t) * 3 * kDegree, 1, 0.97};
        case Reaction::surprised:
            if (t < 0.3) return {0.25 * hop(t / 0.3), 0, 0.94, 1.08};
            return {};
        case Reaction::giggle: return {0, std::sin(40 * t) * 4 * kDegree};
        case Reaction::sneeze: {
            if (t < 0.5) {
                // u runs from 0 to 1, ending the wind-up at 1.05 wide and 0.85 high.
                const double u = 2 * t;  // the wind-up
                return {0, 0, 1 + 0.05 * u, 1 - 0.15 * u};
            }
            // The squash starts at 0.1 and fades over 0.3 s: 0.05 at t = 0.65, 0 at 0.8. The max
            // holds it at 0 for the rest of the 1.2 s instead of letting it turn negative.
            const double v = 0.1 * std::max(0.0, 1 - (t - 0.5) / 0.3);
            return {0, 0, 1 + v, 1 - v};
        }
        case Reaction::dizzy: return {0, std::sin(6 * t) * 8 * kDegree};
        case Reaction::pout: return {};  // the sulking gait carries it
        case Reaction::party:
            if (t < 0.5) return {0.35 * hop(2 * t), kTwoPi * (2 * t)};
            return {};
    }
    return {};
}

}  // namespace kettlemoor
