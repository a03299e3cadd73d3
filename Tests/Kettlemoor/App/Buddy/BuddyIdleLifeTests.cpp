/*
 * Checks the buddy's pixel pictures and the events that fill its time while the pointer rests.
 * Pictures are read back as rows of letters and compared with drawn patterns. For the events, a
 * rig sets the clock by hand, puts the buddy back to following and asks idle life once for a mode.
 * The due times stay in the buddy between calls, so the times within one rig must go forward, and
 * an event started early shifts what later calls can return.
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CursorBuddyTestSupport.hpp"
#include "Kettlemoor/App/Kit/PixelPicture.hpp"

using namespace kettlemoor;
using buddytest::BuddyRig;
using Mode = CursorBuddy::Mode;

namespace {

using Pixel = std::array<std::uint8_t, 4>;

// The picture read back as rows of letters through exact pixel bytes; a pixel that matches no
// entry shows as '?'.
std::vector<std::string> letters(const tessel::RGBAImage& image, const std::map<char, Pixel>& legend) {
    std::vector<std::string> rows;
    for (int y = 0; y < image.height; ++y) {
        std::string row;
        for (int x = 0; x < image.width; ++x) {
            const auto* p = image.bytes.data() + (static_cast<std::size_t>(y) * image.width + x) * 4;
            const Pixel pixel{p[0], p[1], p[2], p[3]};
            char found = '?';
            for (const auto& [letter, bytes] : legend) {
                // The loop runs on after a match, so a legend needs distinct colours: of two
                // letters with the same bytes, the later in the map's order would show.
                if (bytes == pixel) found = letter;
            }
            row += found;
        }
        rows.push_back(row);
    }
    return rows;
}

const Pixel clear{0, 0, 0, 0};

}  // namespace

TEST(PixelPicture, WingsAndBundleHaveTheirExactPixels) {
    const std::map<char, Pixel> wingLegend{{'.', clear}, {'w', {250, 158, 64, 255}}, {'b', {64, 51, 51, 255}}};
    const auto& wings = PixelPicture::wings();
    ASSERT_EQ(wings.size(), 2u);
    EXPECT_EQ(letters(wings[0], wingLegend), (std::vector<std::string>{"ww.ww", "wwbww", ".wbw.", ".w.w."}));
    EXPECT_EQ(letters(wings[1], wingLegend), (std::vector<std::string>{".w.w.", ".wbw.", "..b..", "....."}));
    EXPECT_FALSE(wings[0].smooth) << "pixel art is scaled without interpolation";

    const std::map<char, Pixel> bundleLegend{
        {'.', clear}, {'b', {102, 112, 128, 255}}, {'h', {168, 179, 194, 255}}, {'t', {242, 194, 77, 255}}};
    const auto& bundle = PixelPicture::bundle();
    ASSERT_TRUE(bundle);
    EXPECT_EQ(letters(*bundle, bundleLegend), (std::vector<std::string>{"..t.t..", "...t...", ".bbbbb.", "bbbhbbb",
                                                                         "bbhbbbb", "bbbbbbb", ".bbbbb."}));
    // Compares addresses, not content: the butterfly panel test below tells the two wing pictures
    // apart by pointer.
    EXPECT_EQ(&PixelPicture::wings(), &wings) << "made once";
}

TEST(PixelPicture, DotsIsAsWideAsTheLongestRowAndLeavesUnknownCellsClear) {
    const PixelPalette palette{{'r', {1, 0, 0}}, {'g', {0, 1, 0}}};
    const std::map<char, Pixel> legend{{'.', clear}, {'r', {255, 0, 0, 255}}, {'g', {0, 255, 0, 255}}};
    // The row "gxg" sets the width of 3, so "r" is padded with two clear cells and the empty row
    // becomes a whole clear row instead of being dropped.
    const auto ragged = PixelPicture::dots({"r", "gxg", "", "rr"}, palette);
    ASSERT_TRUE(ragged);
    EXPECT_EQ(ragged->width, 3);
    EXPECT_EQ(ragged->height, 4);
    EXPECT_EQ(letters(*ragged, legend), (std::vector<std::string>{"r..", "g.g", "...", "rr."}));

    EXPECT_FALSE(PixelPicture::dots({}, palette)) << "no rows";
    EXPECT_FALSE(PixelPicture::dots({"", ""}, palette)) << "nothing as wide as a pixel";
}

TEST(PixelPicture, MirroredFrameEnlargedShowsHardPixelsLeftToRight) {
    // Two pixels, red then blue, of a picture that would be smoothed when scaled.
    tessel::RGBAImage picture{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}, true};
    const auto frame = SpriteImage::bitmaps(2, 1, {picture});
    const auto mirror = PixelPicture::mirrored(frame);
    EXPECT_EQ(mirror->width(), 2);
    EXPECT_EQ(mirror->height(), 1);

    // The picture's smooth flag and the high interpolation both ask for blending, yet each
    // mirrored pixel must fill a plain 2 x 2 block. Blended colours at the border would show as
    // '?'.
    const auto drawn = mirror->render(4, 2, Appearance::light, Interpolation::high);
    const std::map<char, Pixel> legend{{'r', {255, 0, 0, 255}}, {'b', {0, 0, 255, 255}}};
    EXPECT_EQ(letters(drawn, legend), (std::vector<std::string>{"bbrr", "bbrr"}));
}

namespace {

// Position means the lower left corner of this box. Half its width, 34, and its height, 40, come
// back in the expected points below.
const desktop::Size kBox{68, 40};
const desktop::Rect kBounds{0, 0, 1000, 800};

// A started buddy beside the still pointer; its clock is moved by hand, so no tick runs and the
// pointer counts as resting since the start.
struct IdleRig : BuddyRig {
    double t0 = 0;

    explicit IdleRig(std::optional<BuddyCut> cut = buddytest::fullCut()) {
        nextCut = std::move(cut);
        buddy->start();
        t0 = now();
    }
    // The mode idle life chooses at t0 + t for a buddy that was following.
    const Mode& call(double t) {
        queue.inner.clock().setUptime(t0 + t);
        // Drops what the previous call chose, so that each call starts from following. Only the
        // mode is reset; the due times are kept and the calls build on one another.
        buddy->setMode(Mode{});
        buddy->idleLife(t0 + t, kBox, kBounds);
        return buddy->mode();
    }
    template <class Case>
    std::optional<Case> at(double t) {
        const auto* chosen = call(t).as<Case>();
        // Returns a copy, so a test can keep the chosen mode while later calls replace the one in
        // the buddy.
        return chosen ? std::optional<Case>(*chosen) : std::nullopt;
    }
    bool quietAt(double t) { return call(t).is<Mode::Follow>(); }
};

BuddyCut cutOf(std::map<BuddyGait, int> frameCounts) {
    BuddyCut cut;
    for (const auto& [gait, count] : frameCounts) cut.frames[gait] = buddytest::opaqueFrames(count);
    return cut;
}

// A character that never plays, so that plays do not come between the other events.
BuddyCut noPlay() { return cutOf({{BuddyGait::walk, 4}, {BuddyGait::stand, 1}}); }

}  // namespace

TEST(BuddyIdleLife, PlaysWhenDueThenWaitsItsIntervalAndAStoryDueAtTheSameTimeWins) {
    // Random draws of 0.5: the first play 90 s after the start, the first story 270 s.
    IdleRig rig;
    EXPECT_TRUE(rig.quietAt(89.9));
    const auto play = rig.at<Mode::Act>(90);
    ASSERT_TRUE(play);
    EXPECT_TRUE(play->gait == BuddyGait::eat || play->gait == BuddyGait::special);
    EXPECT_TRUE(rig.quietAt(179.9)) << "the next play waits 60 + 0.5 x 60 s";
    EXPECT_TRUE(rig.at<Mode::Act>(180));

    // Both are due now: the play since 180 + 90 = 270, the story for the first time. The play that
    // gives way stays due.
    EXPECT_TRUE(rig.at<Mode::Story>(270)) << "a story due together with a play starts first";
    EXPECT_TRUE(rig.at<Mode::Act>(279)) << "the play follows at the next call";
    // Only a story is ruled out, not a play: the one begun at 279 is due again from 369.
    EXPECT_FALSE(rig.at<Mode::Story>(539.9));
    EXPECT_TRUE(rig.at<Mode::Story>(540)) << "the next story waits 180 + 0.5 x 180 s";
}

TEST(BuddyIdleLife, EachEventWaitsUntilThePointerHasRestedLongEnough) {
    // Each event gets a rig of its own, so that none takes another's place. The rest needed is 8 s
    // for a toy, 15 s for a perch and 5 s for a story, tested just before the limit and exactly on
    // it.
    IdleRig toy;
    toy.toy = ToyPick{"toy", ToyKind::ball, {}};
    EXPECT_TRUE(toy.quietAt(7.9));
    EXPECT_TRUE(toy.at<Mode::Toy>(8));

    IdleRig perch;
    perch.front = desktop::Rect{100, 200, 400, 300};
    EXPECT_TRUE(perch.quietAt(14.9));
    EXPECT_TRUE(perch.at<Mode::Perch>(15));

    // The story is due from 270 s, but the pointer moved at 268 s.
    IdleRig story;
    story.queue.inner.clock().setUptime(story.t0 + 268);
    story.pointer = {520, 430};
    // The tick lets the buddy see the moved pointer, which restarts the rest. It may also move the
    // buddy, so the position is set again.
    story.buddy->tick();
    story.buddy->setPosition({514, 346});
    EXPECT_FALSE(story.at<Mode::Story>(268 + 4.9));
    EXPECT_TRUE(story.at<Mode::Story>(268 + 5));
}

TEST(BuddyIdleLife, ButterflyEntersBesideAndAboveTheSpotInsideTheScreen) {
    struct Case {
        const char* name;
        desktop::Point position;
        double random;  // below 0.5: from the right
        desktop::Point from;
        desktop::Point spot;
    };
    // The spot is half a box to the right of the position and 52 above it: 514 + 34 = 548, 346 +
    // 52 = 398. The entry point lies 260 to the side and 90 higher, then is kept 10 points inside
    // the screen: 900 + 260 = 1160 becomes 990, and 792 + 90 = 882 becomes 790.
    const Case cases[] = {
        {"from the left", {514, 346}, 0.5, {288, 488}, {548, 398}},
        {"from the right", {514, 346}, 0.2, {808, 488}, {548, 398}},
        {"right edge near", {866, 346}, 0.2, {990, 488}, {900, 398}},
        {"left edge near", {0, 346}, 0.5, {10, 488}, {34, 398}},
        {"top edge near", {514, 740}, 0.5, {288, 790}, {548, 792}},
    };
    for (const auto& c : cases) {
        IdleRig rig;
        rig.random = c.random;
        rig.buddy->setPosition(c.position);
        const auto story = rig.at<Mode::Story>(270);
        ASSERT_TRUE(story) << c.name;
        EXPECT_EQ(story->story.from, c.from) << c.name;
        EXPECT_EQ(story->story.spot, c.spot) << c.name;
        EXPECT_EQ(story->start, rig.t0 + 270) << c.name;
    }

    // Coming from the right past a spot near the edge, it glides on to the left.
    IdleRig rig;
    rig.random = 0.2;
    rig.buddy->setPosition({866, 346});
    const auto story = rig.at<Mode::Story>(270);
    ASSERT_TRUE(story);
    EXPECT_DOUBLE_EQ(story->story.butterfly(4.6)->x, 900 - 140);
}

TEST(BuddyIdleLife, PerchTriesTheFrontWindowOnceAMinute) {
    IdleRig rig(noPlay());
    // The failed attempt still sets the next one to 20 + 60 = 80. Otherwise the window given below
    // would be taken at 79.9 already.
    EXPECT_TRUE(rig.quietAt(20)) << "no window: no perch, but the attempt counts";
    rig.front = desktop::Rect{100, 200, 400, 300};
    EXPECT_TRUE(rig.quietAt(79.9));
    const auto perch = rig.at<Mode::Perch>(80);
    ASSERT_TRUE(perch);
    EXPECT_EQ(perch->window, (desktop::Rect{100, 200, 400, 300}));
    EXPECT_EQ(perch->checked, rig.t0 + 80);

    // A width of 90 leaves 90 - 68 = 22 points to stand along, less than the half box of 34 a
    // perch needs. This attempt counts too and moves the next to 200.
    rig.front = desktop::Rect{100, 200, 90, 300};  // too narrow for the buddy
    EXPECT_TRUE(rig.quietAt(140));
    rig.front = desktop::Rect{100, 200, 400, 300};
    EXPECT_TRUE(rig.quietAt(199.9));
    EXPECT_TRUE(rig.at<Mode::Perch>(200));
}

TEST(BuddyIdleLife, ToyVisitAsksNearTheFeetAndWaitsBeforeTheNext) {
    IdleRig rig(noPlay());
    rig.toy = ToyPick{"7C1A", ToyKind::trampoline, {300, 0, 80, 40}};
    rig.buddy->setPosition({514, 346});
    const auto toy = rig.at<Mode::Toy>(10);
    ASSERT_TRUE(toy);
    EXPECT_EQ(toy->id, "7C1A");
    EXPECT_EQ(toy->kind, ToyKind::trampoline);
    EXPECT_FALSE(toy->since);
    ASSERT_TRUE(rig.toyAsked);
    EXPECT_EQ(rig.toyAsked->first, (desktop::Point{548, 346})) << "the middle of the buddy's feet";
    EXPECT_EQ(rig.toyAsked->second, 360);

    EXPECT_TRUE(rig.quietAt(10 + 104.9)) << "the next visit 60 + 0.5 x 90 s later";
    EXPECT_TRUE(rig.at<Mode::Toy>(10 + 105));

    rig.toy.reset();
    rig.toyAsked.reset();
    // The visit at 115 made the next due at 220, and the first story comes only at 270, so nothing
    // else can explain the result. Unlike a perch, a visit that finds nothing sets no new time.
    EXPECT_TRUE(rig.quietAt(230)) << "no toy to visit";
    EXPECT_TRUE(rig.toyAsked) << "the box is asked again on every call once the visit is due";
}

TEST(BuddyIdleLife, PlaysHalfAsOftenDuringWorkingHours) {
    IdleRig rig;
    // The doubling applies when a play sets its next time: the one at 90 waits until 90 + 180 =
    // 270, while the one at 270.5, begun after work, waits only 90 s.
    rig.working = true;
    EXPECT_TRUE(rig.at<Mode::Act>(90));
    EXPECT_TRUE(rig.quietAt(90 + 179.9)) << "(60 + 0.5 x 60) x 2";
    EXPECT_TRUE(rig.at<Mode::Story>(270));
    rig.working = false;
    EXPECT_TRUE(rig.at<Mode::Act>(270.5));
    EXPECT_TRUE(rig.quietAt(270.5 + 89.9));
    EXPECT_TRUE(rig.at<Mode::Act>(270.5 + 90));
}

TEST(BuddyIdleLife, PlayLastsTwoPassesOfItsAnimationBetweenOneAndAHalfAndFourSeconds) {
    struct Case {
        const char* name;
        std::map<BuddyGait, int> frames;
        BuddyGait gait;
        double length;
    };
    // Two passes of 4 frames at 0.22 s take 1.76 s, within the limits; 20 frames would take 8.8 s
    // and are cut to 4. Each character has one gait to play, which settles the choice.
    const Case cases[] = {
        {"eat, 4 frames", {{BuddyGait::walk, 4}, {BuddyGait::eat, 4}}, BuddyGait::eat, 4 * 0.22 * 2},
        {"special, 3 frames: raised", {{BuddyGait::walk, 4}, {BuddyGait::special, 3}}, BuddyGait::special, 1.5},
        {"eat, 20 frames: cut", {{BuddyGait::walk, 4}, {BuddyGait::eat, 20}}, BuddyGait::eat, 4},
    };
    for (const auto& c : cases) {
        IdleRig rig(cutOf(c.frames));
        const auto play = rig.at<Mode::Act>(90);
        ASSERT_TRUE(play) << c.name;
        EXPECT_EQ(play->gait, c.gait) << c.name;
        EXPECT_NEAR(play->until, rig.t0 + 90 + c.length, 1e-9) << c.name;
    }
}

TEST(BuddyIdleLife, PlayPicksAmongTheGaitsTheCharacterHas) {
    IdleRig both;
    const auto first = both.at<Mode::Act>(90);
    ASSERT_TRUE(first);
    BuddyGait last = first->gait;
    ASSERT_TRUE(both.at<Mode::Story>(270)) << "out of the way of the plays";
    // The times are one play interval of 90 s apart and end before the second story at 540, which
    // would win over a play.
    for (const double t : {270.5, 360.5, 450.5}) {
        const auto play = both.at<Mode::Act>(t);
        ASSERT_TRUE(play);
        EXPECT_NE(play->gait, last) << "eat and special alternate";
        last = play->gait;
    }

    IdleRig specialOnly(cutOf({{BuddyGait::walk, 4}, {BuddyGait::special, 4}}));
    for (const double t : {90, 180}) {
        const auto play = specialOnly.at<Mode::Act>(t);
        ASSERT_TRUE(play);
        EXPECT_EQ(play->gait, BuddyGait::special);
    }

    IdleRig neither(noPlay());
    EXPECT_TRUE(neither.quietAt(90)) << "nothing to play";
    EXPECT_TRUE(neither.quietAt(179.9)) << "the play time still moved on";
}

TEST(BuddyIdleLife, EndStoryHidesTheButterflyAndOnlyEndsAStory) {
    IdleRig rig;
    // Mode and butterfly are set separately because endStory treats them differently: it hides the
    // butterfly in either mode, but returns to following only from a story.
    rig.buddy->setMode(Mode{Mode::Story{ButterflyStory{{0, 0}, {10, 10}}, rig.now()}});
    rig.buddy->showButterfly(desktop::Point{100, 100}, 0.3);
    EXPECT_TRUE(rig.surface->butterfly);
    rig.buddy->endStory();
    EXPECT_FALSE(rig.surface->butterfly);
    EXPECT_TRUE(rig.buddy->mode().is<Mode::Follow>());

    rig.buddy->setMode(Mode{Mode::Act{BuddyGait::eat, rig.now() + 2}});
    rig.buddy->showButterfly(desktop::Point{100, 100}, 0.3);
    rig.buddy->endStory();
    EXPECT_FALSE(rig.surface->butterfly);
    EXPECT_TRUE(rig.buddy->mode().is<Mode::Act>()) << "other modes stay";

    rig.buddy->showButterfly(desktop::Point{100, 100}, 0.3);
    rig.buddy->showButterfly(std::nullopt, 6.5);
    EXPECT_FALSE(rig.surface->butterfly) << "no point: the butterfly is put away";
}

TEST(BuddyIdleLife, HeartsPopOverTheBuddy) {
    IdleRig rig;
    rig.surface->marks.clear();
    rig.buddy->hearts();
    EXPECT_EQ(rig.surface->marks, std::vector<std::string>{"♥"});
}

TEST(BuddyIdleLife, ButterflyPanelIsCentredOnTheButterflyAndBeatsItsWings) {
    IdleRig rig;  // medium buddy: pixel size 2
    const auto& wings = PixelPicture::wings();
    struct Case {
        double t;
        std::size_t wing;
    };
    // Wings of 5 x 4 pixels at size 2 need a panel of 10 x 8, so around (300, 500) its origin is
    // (295, 496). The wings change at 0.12 s and are spread again by 0.25 s.
    for (const Case c : {Case{0, 0}, Case{0.11, 0}, Case{0.12, 1}, Case{0.25, 0}, Case{0.37, 1}}) {
        rig.buddy->showButterfly(desktop::Point{300, 500}, c.t);
        EXPECT_TRUE(rig.surface->butterfly);
        EXPECT_EQ(rig.surface->butterflyFrame, (desktop::Rect{295, 496, 10, 8})) << "t " << c.t;
        EXPECT_EQ(rig.surface->wing, &wings[c.wing]) << "t " << c.t;
    }

    rig.reduce = true;
    // The signal announces the changed display setting. At 0.12 and 0.37 the loop above got the
    // other wing picture, so these times show the difference.
    rig.display.emit();
    for (double t : {0.12, 0.37, 4.0}) {
        rig.buddy->showButterfly(desktop::Point{300, 500}, t);
        EXPECT_EQ(rig.surface->wing, &wings[0]) << "reduced motion keeps the wings spread, t " << t;
    }
}

TEST(BuddyIdleLife, PropPanelLeavesRoomForThePictureToTurn) {
    IdleRig rig;
    const auto& bundle = PixelPicture::bundle();
    struct Case {
        desktop::Rect rect;
        desktop::Rect panel;
        desktop::Rect inside;
    };
    // The margin is the same on all sides and depends on the shape: 4 for 14 x 14, 2 for 8 x 20.
    // Panel origin plus inner offset gives back the wanted place, 96 + 4 = 100, so the picture
    // does not shift on screen.
    const Case cases[] = {
        {{100, 200, 14, 14}, {96, 196, 22, 22}, {4, 4, 14, 14}},
        {{100, 200, 8, 20}, {98, 198, 12, 24}, {2, 2, 8, 20}},
    };
    for (const auto& c : cases) {
        rig.buddy->showProp(&*bundle, c.rect, 0.3, 0.5, true);
        EXPECT_TRUE(rig.surface->prop);
        EXPECT_EQ(rig.surface->propPanel, c.panel);
        EXPECT_EQ(rig.surface->propInside, c.inside);
        EXPECT_EQ(rig.surface->propAngle, 0.3);
        EXPECT_EQ(rig.surface->propAlpha, 0.5);
        EXPECT_TRUE(rig.surface->propSmooth);
    }
}
