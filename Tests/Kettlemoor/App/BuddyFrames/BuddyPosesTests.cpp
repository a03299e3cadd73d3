/*
 * Checks how a buddy's pose is worked out and then how it is shown. The first half calls the pure
 * BuddyPoses functions with a predicate that says which gaits a character has. The second half
 * sends the same poses through qaPose() on a rigged buddy and reads the window, sprite box, frames
 * and marks from a recording surface. Expected layouts are computed from the 68 x 40 sprite, its
 * scale and its margin.
 */
#include "Kettlemoor/App/BuddyFrames/BuddyPoses.hpp"

#include <set>

#include <gtest/gtest.h>

#include "Kettlemoor/App/Buddy/CursorBuddyTestSupport.hpp"

using namespace kettlemoor;
using buddytest::BuddyRig;

namespace {

// The lambda keeps its own copy of the set, so the predicate stays valid after the argument is
// gone.
BuddyPoses::HasGait having(std::set<BuddyGait> gaits) {
    return [gaits](BuddyGait g) { return gaits.count(g) > 0; };
}

const std::set<BuddyGait> everyGait{BuddyGait::walk,    BuddyGait::run,   BuddyGait::sleep,
                                    BuddyGait::eat,     BuddyGait::stand, BuddyGait::special,
                                    BuddyGait::dizzy,   BuddyGait::sulk,  BuddyGait::study};

}  // namespace

TEST(BuddyPoses, SwingPoseChoosesGaitScaleAndTurn) {
    // Named variables, because the cases below hold pointers to them.
    const auto withSpecial = having(everyGait);
    const auto withoutSpecial = having({BuddyGait::walk, BuddyGait::run, BuddyGait::dizzy});
    struct Case {
        const char* name;
        double k;
        bool dizzy, windup;
        std::optional<double> fly;
        const BuddyPoses::HasGait* has;
        BuddyGait gait;
        double scale, angle, sx, sy, pivot;
    };
    const double g = 0.6;
    // Scale is 1 + 0.6k, the lean is -0.2094395102k, and the stretch is 1 + 0.15k by 1 - 0.1k: k =
    // 0.5 gives 1.3, 1.075 and 0.95. Gait goes from walk at rest to run, then to special above
    // 0.7, if the character has it. Dizzy replaces the gait but not the shape. A wind-up replaces
    // lean and stretch but keeps the scale, and a flight overrides both and turns about the
    // middle.
    const Case cases[] = {
        {"rest", 0, false, false, {}, &withSpecial, BuddyGait::walk, 1, 0, 1, 1, 0},
        {"half", 0.5, false, false, {}, &withSpecial, BuddyGait::run, 1.3, -0.2094395102 * 0.5, 1.075, 0.95, 0},
        {"k 0.7 still runs", 0.7, false, false, {}, &withSpecial, BuddyGait::run, 1.42, -0.2094395102 * 0.7, 1.105, 0.93, 0},
        {"k 0.71 plays special", 0.71, false, false, {}, &withSpecial, BuddyGait::special, 1.426, -0.2094395102 * 0.71, 1.1065, 0.929, 0},
        {"top without special runs", 1, false, false, {}, &withoutSpecial, BuddyGait::run, 1.6, -0.2094395102, 1.15, 0.9, 0},
        {"dizzy", 0, true, false, {}, &withSpecial, BuddyGait::dizzy, 1, 0, 1, 1, 0},
        {"dizzy top", 1, true, false, {}, &withSpecial, BuddyGait::dizzy, 1.6, -0.2094395102, 1.15, 0.9, 0},
        {"wind-up crouches", 0, false, true, {}, &withSpecial, BuddyGait::walk, 1, 0, 1.18, 0.78, 0},
        {"wind-up wins over the lean", 0.5, false, true, {}, &withSpecial, BuddyGait::run, 1.3, 0, 1.18, 0.78, 0},
        {"flight wins over wind-up and k", 1, false, true, 0.6, &withSpecial, BuddyGait::run, 1.6, -0.6, 1, 1, 0.5},
        {"flight at rest runs", 0, false, false, 0.6, &withSpecial, BuddyGait::run, 1, -0.6, 1, 1, 0.5},
    };
    for (const auto& c : cases) {
        const auto pose = BuddyPoses::swing(c.k, c.dizzy, c.windup, c.fly, g, *c.has);
        EXPECT_EQ(pose.gait, c.gait) << c.name;
        EXPECT_NEAR(pose.scale, c.scale, 1e-12) << c.name;
        // The tolerance is finer than the ten digits of the lean constant. Using pi / 15 in its
        // place would differ by about 4e-11 at k = 1 and fail here.
        EXPECT_NEAR(pose.angle, c.angle, 1e-12) << c.name;
        EXPECT_NEAR(pose.sx, c.sx, 1e-12) << c.name;
        EXPECT_NEAR(pose.sy, c.sy, 1e-12) << c.name;
        EXPECT_EQ(pose.pivot, c.pivot) << c.name;
        // The speed lines follow k even in a flight or a wind-up, where the lean doesn't.
        EXPECT_EQ(pose.lines, c.k) << c.name;
        EXPECT_FALSE(pose.facingLeft) << c.name;
        EXPECT_EQ(pose.rise, 0) << c.name;
    }
}

TEST(BuddyPoses, GrowthFollowsTheBoostSettingAndOffNeverGrows) {
    EXPECT_EQ(BuddyPoses::growth(BuddyBoost::off), 0);
    EXPECT_NEAR(BuddyPoses::growth(BuddyBoost::gentle), 0.3, 1e-12);
    EXPECT_NEAR(BuddyPoses::growth(BuddyBoost::normal), 0.6, 1e-12);
    EXPECT_NEAR(BuddyPoses::growth(BuddyBoost::big), 1.0, 1e-12);
    // With no growth the scale must be exactly 1 at any k, so the comparison has no tolerance.
    for (double k : {0.0, 0.5, 1.0}) {
        EXPECT_EQ(BuddyPoses::swing(k, false, false, {}, BuddyPoses::growth(BuddyBoost::off), having(everyGait)).scale, 1)
            << "k " << k;
    }
}

TEST(BuddyPoses, ReactionPoseTakesTheReactionsTurnGaitAndRise) {
    const double height = 40;
    for (const Reaction r : tessel::EnumCases<Reaction>::values) {
        // A time inside each reaction, since pose() is at rest from duration(r) on. Every gait is
        // available here, so no fallback hides a wrong one.
        const double t = 0.4 * duration(r);
        const auto pose = BuddyPoses::reaction(r, t, height, having(everyGait));
        const auto body = kettlemoor::pose(r, t, false);
        const std::string name(rawValue(r));
        EXPECT_EQ(pose.gait, gait(r)) << name;
        EXPECT_EQ(pose.angle, body.angle) << name;
        EXPECT_EQ(pose.sx, body.sx) << name;
        EXPECT_EQ(pose.sy, body.sy) << name;
        EXPECT_EQ(pose.pivot, r == Reaction::spin || r == Reaction::party ? 0.5 : 0) << name;
        EXPECT_EQ(pose.facingLeft, r == Reaction::pout) << name << ": only pout shows the left-facing frames";
        // The lift is a share of the sprite's height, rounded up to whole points and never
        // negative: a lift of 0.26 on 40 points would be 10.4, so 11.
        EXPECT_EQ(pose.rise, std::ceil(std::max(body.lift * height, 0.0))) << name;
        EXPECT_EQ(pose.scale, 1) << name;
        EXPECT_EQ(pose.lines, 0) << name;
    }
    const auto jump = BuddyPoses::reaction(Reaction::jump, 0.4 * duration(Reaction::jump), height, having(everyGait));
    EXPECT_GT(jump.rise, 0) << "a jump lifts the sprite";
}

TEST(BuddyPoses, ReactionGaitFallsBackWhenTheCharacterLacksIt) {
    struct Case {
        const char* name;
        Reaction reaction;
        std::set<BuddyGait> has;
        std::optional<BuddyGait> gait;
    };
    // Hearts and party want special, then eat, then walk; pout and jump go straight to walk. Pout
    // skips eat even though that character has it. With no gait at all the result is empty, so
    // callers have to handle a pose without one.
    const Case cases[] = {
        {"hearts without special eats", Reaction::hearts, {BuddyGait::walk, BuddyGait::eat}, BuddyGait::eat},
        {"party without special or eat walks", Reaction::party, {BuddyGait::walk}, BuddyGait::walk},
        {"pout without sulk walks", Reaction::pout, {BuddyGait::walk, BuddyGait::eat}, BuddyGait::walk},
        {"jump without stand walks", Reaction::jump, {BuddyGait::walk}, BuddyGait::walk},
        {"dizzy keeps its own", Reaction::dizzy, {BuddyGait::dizzy}, BuddyGait::dizzy},
        {"nothing at all", Reaction::giggle, {}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(BuddyPoses::reaction(c.reaction, 0.3, 40, having(c.has)).gait, c.gait) << c.name;
}

namespace {

// A buddy that ran once, so its window exists, with frames it can be told apart by.
struct PoseRig : BuddyRig {
    BuddyCut cut = buddytest::fullCut();
    explicit PoseRig(BuddyBoost boost = BuddyBoost::normal) {
        // Boost and cut are set before start(), so the first run already uses them. The rig keeps
        // its own copy of the cut to compare the shown frames with.
        motion.buddyBoost.set(boost);
        nextCut = cut;
        buddy->start();
    }
};

}  // namespace

TEST(BuddyPoses, SwingPoseIsLaidOutOffScreenWithTheTimerStopped) {
    struct Case {
        const char* name;
        BuddyBoost boost;
        double k;
        BuddyGait gait;
        double scale;
    };
    const Case cases[] = {
        {"rest", BuddyBoost::normal, 0, BuddyGait::walk, 1},
        {"half", BuddyBoost::normal, 0.5, BuddyGait::run, 1.3},
        {"top, big", BuddyBoost::big, 1, BuddyGait::special, 2},
        {"top, no growth", BuddyBoost::off, 1, BuddyGait::special, 1},
    };
    for (const auto& c : cases) {
        PoseRig rig(c.boost);
        rig.buddy->qaPose(c.k, false, false, std::nullopt);
        EXPECT_FALSE(rig.buddy->running()) << c.name;
        EXPECT_EQ(rig.buddy->interval(), 0) << c.name;
        EXPECT_DOUBLE_EQ(rig.buddy->scale(), c.scale) << c.name;

        // The margin follows the scaled width. At scale 1.3 the sprite is 88.4 x 52 and the margin
        // is ceil(26.52) = 27, so the window starts at -4027 and measures 142.4 x 106.
        const double w = 68 * c.scale, h = 40 * c.scale, m = std::ceil(0.3 * w);
        EXPECT_EQ(rig.buddy->drawn(), (desktop::Rect{-4000, -4000, w, h})) << c.name;
        EXPECT_EQ(rig.surface->drawing.window, (desktop::Rect{-4000 - m, -4000 - m, w + 2 * m, h + 2 * m})) << c.name;
        EXPECT_EQ(rig.surface->drawing.sprite, (desktop::Rect{m, m, w, h})) << c.name;
        EXPECT_EQ(rig.surface->frames, rig.cut.frames.at(c.gait)) << c.name << ": the right-facing frames";
        // Lines fainter than k = 0.05 are left out, so the rest pose shows none.
        EXPECT_EQ(rig.surface->drawing.linesOpacity > 0, c.k > 0.05) << c.name;
    }
}

TEST(BuddyPoses, ReactionPoseLiftsTheSpriteInsideAWindowGrownDownward) {
    PoseRig rig;
    const double t = 0.4 * duration(Reaction::jump);
    rig.buddy->qaPose(Reaction::jump, t);
    const double rise = std::ceil(std::max(kettlemoor::pose(Reaction::jump, t, false).lift * 40, 0.0));
    ASSERT_GT(rise, 0);
    const double m = std::ceil(0.3 * 68);
    // The window's lower edge drops by the rise and the sprite's box moves up inside it by the
    // same amount. The two cancel out: the box stays at -4000 on the desktop, the window's top
    // edge doesn't move, and the extra room lies below the sprite.
    EXPECT_EQ(rig.surface->drawing.window, (desktop::Rect{-4000 - m, -4000 - m - rise, 68 + 2 * m, 40 + 2 * m + rise}));
    EXPECT_EQ(rig.surface->drawing.sprite, (desktop::Rect{m, m + rise, 68, 40}));
    EXPECT_EQ(rig.buddy->scale(), 1);
    EXPECT_EQ(rig.surface->frames, rig.cut.frames.at(BuddyGait::stand));
}

TEST(BuddyPoses, PoutShowsTheMirroredSulkFrames) {
    PoseRig rig;
    rig.buddy->qaPose(Reaction::pout, 0.88);
    // The surface must show as many frames as the cut holds, but different image objects: the
    // comparison is between pointers, not pixels.
    const auto& right = rig.cut.frames.at(BuddyGait::sulk);
    ASSERT_EQ(rig.surface->frames.size(), right.size());
    for (std::size_t i = 0; i < right.size(); ++i) {
        EXPECT_NE(rig.surface->frames[i], right[i]);
        EXPECT_TRUE(rig.surface->frames[i]->isDrawn()) << "a mirrored copy, drawn on demand";
    }
}

TEST(BuddyPoses, ReactionPoseShowsOnlyItsOwnMark) {
    PoseRig rig;
    rig.buddy->qaPose(Reaction::hearts, 0.48);
    EXPECT_EQ(rig.surface->marks, std::vector<std::string>{"♥"});
    // Jump has no mark of its own, so an empty list proves that the heart was removed and not
    // merely replaced.
    rig.buddy->qaPose(Reaction::jump, 0.36);
    EXPECT_TRUE(rig.surface->marks.empty()) << "the previous pose's mark is gone";
}

// The buddy is switched off and start() is not called, so no window exists. The pose must still
// hand over its frames once, but must neither create a window nor draw.
TEST(BuddyPoses, WithoutAWindowOnlyTheFramesAreSet) {
    BuddyRig rig;
    rig.motion.cursorBuddy.set(false);
    rig.buddy->qaPose(0.5, false, false, std::nullopt);
    EXPECT_FALSE(rig.surface->made());
    EXPECT_EQ(rig.surface->draws, 0);
    EXPECT_EQ(rig.surface->frameLists, 1);
}
