/*
 * Checks the small panel that shows a game's picture: whether it takes the mouse, and whether its
 * picture slides or jumps to its place.
 */
#include "Kettlemoor/App/ClickGames/GamePiece.hpp"

#include <gtest/gtest.h>

#include "Platform/ManualQueue.hpp"
#include "Support/QtTestApp.hpp"

using namespace kettlemoor;

namespace {

TEST(GamePiece, OnlyAPieceThatTakesTheMouseCatchesClicks) {
    qtTestApp();
    platform::ManualQueue queue;
    GamePiece through(queue);
    GamePiece catching(queue, [](const HotspotPanel::MouseEvent&) {});
    through.setFrame({100, 100, 40, 40});
    catching.setFrame({100, 100, 40, 40});
    // An empty input region lets clicks go through to whatever lies beneath. The piece without a
    // mouse handler must have one even after it has been given a frame.
    EXPECT_TRUE(through.panel().inputRegion().isEmpty());
    EXPECT_FALSE(catching.panel().inputRegion().isEmpty());
}

TEST(GamePiece, SlideAnimatesUnlessMotionIsReduced) {
    qtTestApp();
    platform::ManualQueue queue;
    struct Case {
        const char* name;
        std::optional<double> from;
        double seconds;
        bool still;
        bool animates;
    };
    const Case cases[] = {
        {"rises", -40, 0.3, false, true},
        {"reduced motion jumps", -40, 0.3, true, false},
        {"no start jumps", std::nullopt, 0.3, false, false},
        {"no time jumps", -40, 0, false, false},
    };
    for (const auto& c : cases) {
        GamePiece piece(queue);
        piece.setFrame({0, 0, 60, 80});
        // A slide needs a starting height, a time above zero and motion allowed; if one is
        // missing, the picture stands at 10 at once.
        piece.slide(10, c.from, c.seconds, c.still);
        EXPECT_EQ(piece.sliding(), c.animates) << c.name;
        // The picture is centred in the frame, 60 / 2 = 30, and a slide leaves x alone. No time
        // passes before the check, so an animated picture is still at its start.
        EXPECT_EQ(piece.art().position.x, 30) << c.name;
        EXPECT_EQ(piece.art().position.y, c.animates ? *c.from : 10) << c.name;
    }
}

}  // namespace
