/*
 * Looks up poses in small sets of frames to pin the fallback order: the asked gait, then stand,
 * then walk, then null.
 */
#include "Kettlemoor/App/ClickGames/Look.hpp"

#include <gtest/gtest.h>

using namespace kettlemoor;

namespace {

// Expected frames are matched by pointer, so the picture's content does not matter.
SpriteImagePtr frame() { return SpriteImage::drawn(1, 1, {}); }

TEST(Look, PoseFallsBackToStandThenWalkAndWrapsTheFrameNumber) {
    const SpriteFrames walk{frame(), frame(), frame()};
    const SpriteFrames stand{frame()};
    const SpriteFrames run{frame(), frame()};
    Look full;
    full.frames = {{BuddyGait::walk, walk}, {BuddyGait::stand, stand}, {BuddyGait::run, run}};
    Look walkOnly;
    walkOnly.frames = {{BuddyGait::walk, walk}};

    struct Case {
        const char* name;
        const Look& look;
        BuddyGait gait;
        int n;
        SpriteImagePtr expected;
    };
    // Frame numbers wrap by the length of the gait shown: 5 % 2 gives run[1], 4 % 3 gives walk[1].
    const Case cases[] = {
        {"own gait", full, BuddyGait::run, 1, run[1]},
        {"wraps", full, BuddyGait::run, 5, run[1]},
        {"missing gait shows stand", full, BuddyGait::special, 4, stand[0]},
        {"no stand shows walk", walkOnly, BuddyGait::dizzy, 4, walk[1]},
        {"nothing at all", Look{}, BuddyGait::walk, 0, nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(c.look.pose(c.gait, c.n), c.expected) << c.name;
}

}  // namespace
