/*
 * Holds the movement tables of the photo look: for every pose and extra, the list of motions whose
 * order is the frame order, and the slot whose picture it uses. Two small builders fill the Motion
 * fields by position, so a change to that struct's field order must be matched in them. The phase
 * given to each motion drives only its effects; the body's movement is in the other numbers.
 */
#include "Kettlemoor/Sprite/Making/RealSprite.hpp"

namespace kettlemoor {

namespace {

using Effect = RealSprite::Effect;
using Motion = RealSprite::Motion;

// Always asks for the sleep letter; only the width changes, so 1, 1.05, 1 reads as a breath.
Motion lying(double sx, int phase) { return {0, 0, 0, sx, 1, true, {Effect::zz}, phase}; }

Motion upright(double dx, double dy, double angle, double sx, double sy, std::set<Effect> fx = {}, int phase = 0) {
    return {dx, dy, angle, sx, sy, false, std::move(fx), phase};
}

}  // namespace

std::vector<RealSprite::Motion> RealSprite::motions(tessel::DogPose pose) {
    const std::set<Effect> speed{Effect::speed};
    const std::set<Effect> sweat{Effect::sweat};
    switch (pose) {
        case tessel::DogPose::lying: return {lying(1, 0), lying(1.05, 1), lying(1, 2)};
        case tessel::DogPose::slowWalk:
            // Rocks from side to side about upright, a little lower at each tilt.
            return {upright(0, 0, 2, 1, 0.99), upright(0, 0, 0, 1, 1), upright(0, 0, -2, 1, 0.99), upright(0, 0, 0, 1, 1)};
        case tessel::DogPose::walk:
            // Wide and low on the ground, narrow and tall when lifted; fastWalk and run use the
            // same pattern with larger values.
            return {upright(0, 0, 4, 1.02, 0.97), upright(0, 0.5, 2, 0.99, 1.02), upright(0, 0, 0, 1.02, 0.97),
                    upright(0, 0.5, 2, 0.99, 1.02)};
        case tessel::DogPose::fastWalk:
            return {upright(0, 0, 6, 1.03, 0.95), upright(0, 0.8, 3, 0.98, 1.03), upright(0, 0, 1, 1.03, 0.95),
                    upright(0, 0.8, 3, 0.98, 1.03)};
        case tessel::DogPose::run:
            return {upright(2, 0, 9, 1.06, 0.9, speed, 0), upright(2, 1, 7, 1, 1, speed, 1),
                    upright(2, 1.5, 9, 0.98, 1.04, speed, 2), upright(2, 0.5, 7, 1, 1, speed, 3)};
        case tessel::DogPose::sprint:
            // The third and fourth motions differ only in phase, so the body hangs at its highest
            // point while the speed lines go on changing.
            return {upright(2.5, 0, 12, 1.08, 0.88, speed, 0), upright(2.5, 1, 12, 1, 1, speed, 1),
                    upright(2.5, 1.75, 14, 1, 1, speed, 2),     upright(2.5, 1.75, 14, 1, 1, speed, 3),
                    upright(2.5, 0.75, 12, 1, 1, speed, 4),     upright(2.5, 0, 12, 1.04, 0.94, speed, 5)};
        case tessel::DogPose::exhausted:
            // Six phases are two full rounds of the three-step sweat drops, so the drops carry on
            // evenly when the list repeats.
            return {upright(0, 0, 5, 1.02, 0.96, sweat, 0),  upright(0.5, 0, 5, 1.02, 0.96, sweat, 1),
                    upright(0, 0, 5, 1.04, 0.93, sweat, 2),  upright(-0.5, 0, 5, 1.02, 0.96, sweat, 3),
                    upright(0.5, 0, 5, 1.02, 0.96, sweat, 4), upright(0, 0, 5, 1.04, 0.93, sweat, 5)};
    }
    // Reached only for a value outside the cases above; the caller then gets no frames.
    return {};
}

std::vector<RealSprite::Motion> RealSprite::motions(tessel::ExtraMotion extra) {
    const std::set<Effect> empty{Effect::bowlEmpty};
    // A set is ordered by the enumerators' values, not by how it is written here, so the bowl
    // comes before the question mark.
    const std::set<Effect> asking{Effect::bowlEmpty, Effect::question};
    const std::set<Effect> full{Effect::bowlFull};
    const std::set<Effect> crumbs{Effect::bowlFull, Effect::crumbs};
    const std::set<Effect> sparkle{Effect::sparkle};
    switch (extra) {
        case tessel::ExtraMotion::hungry:
            // The last two motions repeat the first two mirrored by sx -1, so the body looks one
            // way and then the other, asking on phases 1 and 3.
            return {upright(0, 0, 0, 1, 1, empty, 0), upright(0, 0, -6, 1, 1, asking, 1),
                    upright(0, 0, 0, -1, 1, empty, 2), upright(0, 0, -6, -1, 1, asking, 3)};
        case tessel::ExtraMotion::eat:
            return {upright(0, 0, 10, 1, 1, full, 0), upright(0, 0, 15, 1.03, 0.96, crumbs, 1),
                    upright(0, 0, 10, 1, 1, full, 2), upright(0, 0, 15, 1.03, 0.96, crumbs, 3)};
        case tessel::ExtraMotion::special:
            // A turn in the air: the width shrinks to 0.35, comes back mirrored at -1 for two
            // frames at the top, then passes 0.35 again to face forward. The first motion crouches
            // at height 0.92 before the jump.
            return {upright(0, 0, 0, 1.05, 0.92, sparkle, 0), upright(0, 1.2, 0, 0.35, 1, sparkle, 1),
                    upright(0, 2.2, 0, -1, 1, sparkle, 2),    upright(0, 2.2, 0, -1, 1, sparkle, 3),
                    upright(0, 1.2, 0, 0.35, 1, sparkle, 4),  upright(0, 0, 0, 1, 1, sparkle, 5)};
    }
    return {};
}

CustomSlot RealSprite::slot(tessel::DogPose pose) { return slotShown(pose); }

CustomSlot RealSprite::slot(tessel::ExtraMotion extra) {
    // Hungry and eat both use the normal picture; the bowl and their motions tell them apart.
    return extra == tessel::ExtraMotion::special ? CustomSlot::busy : CustomSlot::normal;
}

}  // namespace kettlemoor
