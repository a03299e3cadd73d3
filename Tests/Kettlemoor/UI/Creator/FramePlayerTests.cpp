/*
 * Exercises a player that shows sprite frames in turn: the step between them, the size it takes,
 * when it asks for another turn, and what an off-screen render gets. The helper's frames differ in
 * red, so one rendered pixel tells which frame was drawn. Scheduling is watched on a hand-driven
 * queue instead of by waiting.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "Kettlemoor/UI/Creator/FramePlayer.hpp"
#include "Platform/ManualQueue.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Render.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace {

using kettlemoor::FramePlayer;
using kettlemoor::SpriteFrames;
using kettlemoor::SpriteImage;

// Frames of one opaque colour each, frame i with red 40 * (i + 1).
SpriteFrames frames(int count, double width, double height) {
    SpriteFrames list;
    for (int i = 0; i < count; ++i) {
        auto pixels = *tessel::RGBAImage::blank(static_cast<int>(width), static_cast<int>(height));
        for (std::size_t at = 0; at < pixels.bytes.size(); at += 4) {
            pixels.bytes[at] = static_cast<std::uint8_t>(40 * (i + 1));
            pixels.bytes[at + 3] = 255;
        }
        list.push_back(SpriteImage::bitmaps(width, height, {pixels}));
    }
    return list;
}

TEST(FramePlayer, playsOnAGridOfTwoHundredthsButNeverFasterThanFourHundredths) {
    struct Case {
        double every;
        double interval;
    };
    // Steps count in units of 0.02: 0.125 is 6.25 units and drops to 6, giving 0.12, while 0.13 is
    // 6.5 units and goes up to 7, giving 0.14. Whatever falls under 0.04, zero and negative input
    // included, ends at 0.04.
    const Case cases[] = {{0.01, 0.04}, {0.125, 0.12}, {0.13, 0.14}, {0.05, 0.06}, {0.2, 0.2}, {0, 0.04}, {-1, 0.04}};
    for (const auto& item : cases) EXPECT_DOUBLE_EQ(FramePlayer::interval(item.every), item.interval) << item.every;
}

TEST(FramePlayer, takesTheSizeOfItsFirstFrame) {
    qtTestApp();
    struct Case {
        SpriteFrames frames;
        double width;
        double height;
    };
    // With no frames at all the player and the host must both settle on a zero size.
    const std::vector<Case> cases{{frames(3, 136, 80), 136, 80}, {frames(1, 34, 20), 34, 20}, {{}, 0, 0}};
    for (const auto& item : cases) {
        const FramePlayer player(item.frames, 0.1);
        EXPECT_EQ(player.size().width, item.width);
        EXPECT_EQ(player.size().height, item.height);
        viewkit::ViewHost host([&] { return player.body(); });
        EXPECT_EQ(host.fittingSize(), QSizeF(item.width, item.height));
    }
}

TEST(FramePlayer, asksForTheNextFrameOnlyWhenThereIsOne) {
    qtTestApp();
    for (const int count : {1, 3}) {
        platform::ManualQueue queue;
        const SpriteFrames shown = frames(count, 34, 20);
        viewkit::ViewHost host([&] { return FramePlayer(shown, 0.1).body(); }, {}, &queue);
        host.setSize(QSizeF(34, 20));
        // Work left by the first layout runs before the count is taken, so growth after the
        // rebuild comes from a new request.
        queue.runPending();
        const auto before = queue.scheduledCount();
        host.rebuild();
        EXPECT_EQ(queue.scheduledCount() > before, count > 1) << count << " frames";
    }
}

TEST(FramePlayer, showsTheFirstFrameOffScreen) {
    qtTestApp();
    const SpriteFrames shown = frames(3, 34, 20);
    for (int take = 0; take < 3; ++take) {
        const QImage image = viewkit::renderToImage(FramePlayer(shown, 0.04), {34, 20}, 1, viewkit::Appearance::light);
        // Red 40 is frame 0; frame 1 would give 80.
        EXPECT_EQ(qRed(image.pixel(17, 10)), 40);
    }
}

}  // namespace
