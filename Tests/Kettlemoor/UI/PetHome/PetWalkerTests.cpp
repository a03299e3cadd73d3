/*
 * Drives a PetWalker without real time or real chance: ticks come from step() or from a queue
 * advanced by hand, and targets and pauses come from a scripted list of draws. The walking tests
 * first spend the eight standing ticks, then let the walker move and compare where it is, which
 * way it faces and how many ticks it took. The other tests draw small frames from text to check
 * the mirrored copies, the head point found from opaque pixels, and the anchor that remembers it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "Kettlemoor/UI/PetHome/PetWalker.hpp"
#include "Platform/ManualQueue.hpp"

using namespace kettlemoor;

namespace {

// Hands out the given fractions and pause draws in order, then repeats the last.
struct ScriptedDice {
    // Needs at least one value before a draw is made, since next() reads the front before it looks
    // at the size. The same holds for the pauses.
    std::deque<double> fractions;
    std::deque<int> pauses;
    // Collects the upper limit the walker passes with each pause draw, so a test can check the
    // range it asks for.
    std::vector<int> pauseLimits;

    // Both functions hold a pointer to this script. It must stay in place and outlive the walker,
    // so the tests declare it first.
    PetWalker::Dice dice() {
        return {[this] { return next(fractions); },
                [this](int n) {
                    pauseLimits.push_back(n);
                    return next(pauses);
                }};
    }
    template <class T>
    static T next(std::deque<T>& values) {
        const T value = values.front();
        if (values.size() > 1) values.pop_front();
        return value;
    }
};

// Ticks until the walker stands again; returns the number of ticks it walked.
int walkToRest(PetWalker& walker) {
    int ticks = 0;
    // The cap turns a walker that never rests into a failed comparison instead of an endless loop.
    // A full walk from 0 to 1 in strides of 0.012 takes about 84 ticks, far below it.
    while (!walker.paused() && ticks < 1000) {
        walker.step();
        ++ticks;
    }
    return ticks;
}

void tick(PetWalker& walker, int count) {
    for (int n = 0; n < count; ++n) walker.step();
}

// A pixel-art frame from rows of '#' (opaque) and '.' (clear).
SpriteImagePtr frame(const std::vector<std::string>& rows) {
    // The first row sets the width, so there must be at least one row and none shorter than the
    // first.
    const int width = static_cast<int>(rows.front().size());
    const int height = static_cast<int>(rows.size());
    auto art = *tessel::RGBAImage::blank(width, height);
    art.smooth = false;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (rows[y][x] == '#') {
                auto* pixel = &art.bytes[(static_cast<std::size_t>(y) * width + x) * 4];
                // Red rises by 20 per column, from 0 to 180 across ten columns, so a flipped row
                // differs from the source even where every pixel is opaque. Beyond 13 columns the
                // value would no longer fit a byte.
                pixel[0] = static_cast<std::uint8_t>(x * 20);
                pixel[3] = 255;
            }
    return SpriteImage::bitmaps(width, height, {art});
}

// A small figure walking right: its head is high at the front, its tail high at the back.
const std::vector<std::string> figure{
    "#......##.",
    "##....###.",
    "##########",
    ".#......#.",
};

}  // namespace

TEST(PetWalkerTests, NewWalkerStandsInTheMiddleForEightTicksThenSetsOff) {
    // The first list feeds the target fractions and the second the pause draws; the third starts
    // empty and fills during the run.
    ScriptedDice script{{0.9}, {0}, {}};
    platform::ManualQueue queue;
    PetWalker walker(queue, script.dice());
    int changes = 0;
    auto watch = walker.changed.connect([&] { ++changes; });

    // Seven of the eight standing ticks pass with no move and no notice.
    tick(walker, 7);
    EXPECT_TRUE(walker.paused());
    EXPECT_EQ(walker.position(), 0.5);
    EXPECT_EQ(changes, 0);

    walker.step();
    EXPECT_FALSE(walker.paused());
    EXPECT_FALSE(walker.facingLeft());
    EXPECT_EQ(walker.position(), 0.5);  // the choosing tick does not move yet
    EXPECT_EQ(changes, 1);

    walker.step();
    EXPECT_DOUBLE_EQ(walker.position(), 0.512);
}

// The first walk starts at the middle, so the table pins where each draw leads and which way.
TEST(PetWalkerTests, TargetChoiceKeepsAWalkWorthTakingAndFacesItsWay) {
    struct Case {
        double fraction;
        double target;
        bool facingLeft;
    };
    // The accepted 0.66 and the refused 0.64 place the shortest walk worth taking between 0.14 and
    // 0.16. A refused draw is replaced by a target 0.4 away from where the walker stands, here 0.5
    // - 0.4 = 0.1.
    const Case cases[] = {
        {0.9, 0.9, false},
        {1.0, 1.0, false},
        {0.1, 0.1, true},
        {0.0, 0.0, true},
        {0.66, 0.66, false},  // far enough
        {0.64, 0.1, true},    // 0.14 away: too close, and the middle is not below 0.5, so 0.4 left
        {0.36, 0.1, true},
        {0.5, 0.1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fraction);
        // Each row gets a new walker, since one that has walked would no longer start from 0.5.
        ScriptedDice script{{c.fraction}, {0}, {}};
        platform::ManualQueue queue;
        PetWalker walker(queue, script.dice());
        tick(walker, 8);
        walkToRest(walker);
        EXPECT_DOUBLE_EQ(walker.position(), c.target);
        EXPECT_EQ(walker.facingLeft(), c.facingLeft);
    }
}

TEST(PetWalkerTests, ANearTargetBelowTheMiddleIsPushedRight) {
    // The second draw, 0.2, is only 0.1 away from the 0.1 reached first. As 0.1 is below the
    // middle, the target becomes 0.1 + 0.4 = 0.5.
    ScriptedDice script{{0.1, 0.2}, {0}, {}};
    platform::ManualQueue queue;
    PetWalker walker(queue, script.dice());
    tick(walker, 8);
    walkToRest(walker);
    ASSERT_DOUBLE_EQ(walker.position(), 0.1);
    ASSERT_TRUE(walker.facingLeft());

    tick(walker, 10);  // the shortest pause
    EXPECT_FALSE(walker.paused());
    EXPECT_FALSE(walker.facingLeft());
    walkToRest(walker);
    EXPECT_DOUBLE_EQ(walker.position(), 0.5);
}

TEST(PetWalkerTests, WalksInStridesAndLandsExactlyOnTarget) {
    ScriptedDice script{{0.9}, {0}, {}};
    platform::ManualQueue queue;
    PetWalker walker(queue, script.dice());
    tick(walker, 8);
    // 0.4 in strides of 0.012: 33 strides to 0.896, then the last 0.004 is taken in one tick.
    EXPECT_EQ(walkToRest(walker), 34);
    // Compared exactly: a sum of 33 strides can carry rounding error, which the landing tick must
    // not leave behind.
    EXPECT_EQ(walker.position(), 0.9);
}

TEST(PetWalkerTests, PausesLastTenToThirtyFiveTicksAndKeepTheFacing) {
    // The limit passed to the dice is itself a possible draw, so a pause runs from 10 + 0 to 10 +
    // 25 ticks.
    for (const int draw : {0, 25}) {
        SCOPED_TRACE(draw);
        ScriptedDice script{{0.1, 0.9}, {draw}, {}};
        platform::ManualQueue queue;
        PetWalker walker(queue, script.dice());
        tick(walker, 8);
        walkToRest(walker);
        // One entry only: the eight ticks before the first walk are fixed and draw nothing.
        ASSERT_EQ(script.pauseLimits, std::vector<int>{25});

        // All ticks of the pause but the last, which is 9 for a draw of 0 and 34 for a draw of 25.
        // The turn comes with the last one, when the next target is chosen.
        tick(walker, 9 + draw);
        EXPECT_TRUE(walker.paused());
        EXPECT_TRUE(walker.facingLeft());
        walker.step();
        EXPECT_FALSE(walker.paused());
        EXPECT_FALSE(walker.facingLeft());
    }
}

TEST(PetWalkerTests, TimerTicksEveryTwelveHundredthsWhileRunningAndResumesWhereItStopped) {
    platform::ManualQueue queue;
    ScriptedDice script{{0.9}, {0}, {}};
    PetWalker walker(queue, script.dice());
    using std::chrono::duration;

    walker.start();
    walker.start();  // a second start keeps the one timer
    EXPECT_TRUE(walker.running());
    // The extra 0.001 puts the clock just past the eighth tick, so rounding in the product cannot
    // leave it short.
    queue.advance(duration<double>(PetWalker::tick * 8 + 0.001));
    EXPECT_FALSE(walker.paused());
    queue.advance(duration<double>(PetWalker::tick * 2));
    // Two strides: 0.5 + 2 * 0.012. A second timer from the repeated start would have carried the
    // walker further.
    EXPECT_DOUBLE_EQ(walker.position(), 0.524);

    walker.stop();
    walker.stop();
    EXPECT_FALSE(walker.running());
    queue.advance(duration<double>(5));
    EXPECT_DOUBLE_EQ(walker.position(), 0.524);

    // Goes on from 0.524 by one stride toward the same target, with no new standing time.
    walker.start();
    queue.advance(duration<double>(PetWalker::tick));
    EXPECT_DOUBLE_EQ(walker.position(), 0.536);
}

TEST(PetWalkerTests, ReleasedWalkerLeavesNoTickBehind) {
    platform::ManualQueue queue;
    {
        // The scope destroys a running walker while its queue lives on, with no call to stop(), so
        // the destructor has to end the timer.
        PetWalker walker(queue);
        walker.start();
    }
    queue.advance(std::chrono::duration<double>(1));  // would touch the dead walker
    SUCCEED();
}

TEST(PetWalkerTests, MirroredFramesAreMadeOncePerListAndFlipThePixels) {
    platform::ManualQueue queue;
    PetWalker walker(queue);
    const SpriteFrames frames{frame(figure), frame(figure)};

    EXPECT_EQ(walker.shown(frames, false), frames);

    const SpriteFrames copies = walker.shown(frames, true);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_NE(copies[0], frames[0]);
    EXPECT_EQ(walker.shown(frames, true), copies);  // the very same copies again

    const auto source = frames[0]->render(10, 4, Appearance::light, Interpolation::none);
    const auto flipped = copies[0]->render(10, 4, Appearance::light, Interpolation::none);
    EXPECT_EQ(copies[0]->width(), 10);
    EXPECT_EQ(copies[0]->height(), 4);
    // Column x of the copy must equal column 9 - x of the source. In row 2, for instance, column 0
    // of the copy takes the pixel made with red 180 in column 9.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 10; ++x)
            for (int channel = 0; channel < 4; ++channel)
                ASSERT_EQ(flipped.bytes[(y * 10 + x) * 4 + channel], source.bytes[(y * 10 + 9 - x) * 4 + channel])
                    << x << "," << y;

    // Other frames, even with equal pixels, are other images: only the last list is kept.
    const SpriteFrames others{frame(figure)};
    const SpriteFrames otherCopies = walker.shown(others, true);
    EXPECT_NE(otherCopies[0], copies[0]);
    // The first copies are still held here, so new images cannot reuse their addresses and the
    // inequality shows they were made again.
    EXPECT_NE(walker.shown(frames, true), copies);
    EXPECT_TRUE(walker.shown({}, true).empty());
}

// The head lies in the highest row that has an opaque pixel in the front band, at the mean column
// index divided by the width. In row 0 of the figure, band 4 to 9 holds columns 7 and 8, which
// gives 7.5 / 10; band 0 to 5 holds only column 0.
TEST(PetWalkerTests, HeadIsTheTopOfTheFrontOfTheFigure) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        bool facingLeft;
        std::optional<PetWalker::Point> head;
    };
    // figure: opaque from column 0 to 9, so the back two fifths are (2 * 9 + 2) / 5 = 4 columns.
    const Case cases[] = {
        {"right: the band is columns 4 to 9", figure, false, PetWalker::Point{7.5 / 10, 0}},
        {"left: the band is columns 0 to 5", figure, true, PetWalker::Point{0.0, 0}},
        {"left band starts below the top", {"......##..", ".###......", "##########"}, true,
         PetWalker::Point{2.0 / 10, 1.0 / 3}},
        {"one column", {"..", ".#", ".#"}, false, PetWalker::Point{0.5, 1.0 / 3}},
        {"nothing opaque", {"....", "...."}, false, std::nullopt},
    };
    // With a single opaque column the back part is (2 * 0 + 2) / 5 = 0 columns in whole numbers,
    // so that column stays in the band and is found.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PetWalker::head(*frame(c.rows), c.facingLeft), c.head);
    }
    EXPECT_EQ(PetWalker::head(*SpriteImage::bitmaps(0, 0, {}), false), std::nullopt);
}

TEST(PetWalkerTests, AnchorLooksAtTheFirstFrameOnceAndTakesTheMirroredSideOnlyForCopies) {
    ScriptedDice script{{0.1}, {0}, {}};
    platform::ManualQueue queue;
    PetWalker walker(queue, script.dice());
    tick(walker, 8);
    ASSERT_TRUE(walker.facingLeft());

    int draws = 0;
    const SpriteImagePtr source = frame(figure);
    const SpriteImagePtr counted = SpriteImage::drawn(10, 4, [&](int w, int h, Appearance a, Interpolation q) {
        ++draws;
        return source->render(w, h, a, q);
    });
    EXPECT_EQ(walker.anchor({}), std::nullopt);

    // Not a mirrored copy: read as facing right although the walker faces left.
    EXPECT_EQ(walker.anchor({counted, source}), PetWalker::head(*source, false));
    // Another list with the same first frame: the remembered answer belongs to that frame, so it
    // is not drawn again.
    EXPECT_EQ(walker.anchor({counted}), PetWalker::head(*source, false));
    EXPECT_EQ(draws, 1);

    const SpriteFrames copies = walker.shown({source}, true);
    const auto flipped = PetWalker::head(*copies[0], true);
    ASSERT_TRUE(flipped.has_value());
    EXPECT_EQ(walker.anchor(copies), flipped);
    // Shows that the check above can tell the sides apart: in row 0 the mirrored figure has
    // columns 1, 2 and 9 opaque, so its head is at 0.15 read as facing left but at 0.9 read as
    // facing right.
    EXPECT_NE(flipped, PetWalker::head(*copies[0], false));

    // A frame without any opaque pixel has no head, and that is remembered too.
    int blankDraws = 0;
    const SpriteImagePtr blank = SpriteImage::drawn(4, 4, [&](int w, int h, Appearance, Interpolation) {
        ++blankDraws;
        return *tessel::RGBAImage::blank(w, h);
    });
    EXPECT_EQ(walker.anchor({blank}), std::nullopt);
    EXPECT_EQ(walker.anchor({blank}), std::nullopt);
    EXPECT_EQ(blankDraws, 1);
}
