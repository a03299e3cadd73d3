/*
 * Drives a TrayPulse on a hand-advanced queue and checks which pictures it draws, when, and with
 * what text. The Pulse fixture supplies the callbacks: load, number switch, focus clock and tray
 * state are plain fields that a case changes, while the draw callback records each face. A case
 * sets the fields, calls start() to show the character, then advances the queue and compares the
 * recorded faces and the count of load readings. A changed field takes effect only when the queue
 * next moves, since the pulse asks for it through a callback.
 */
#include "Kettlemoor/App/StatusMenu/TrayPulse.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Platform/ManualQueue.hpp"
#include "TesselCore/Dog/DogRenderer.hpp"

namespace kettlemoor {
namespace {

using tessel::DogPose;
using namespace std::chrono_literals;

// A character with `count` frames in every pose, each of its own colour.
struct Strip final : AnimatedCharacter {
    explicit Strip(int count) : count_(count) {}
    std::string id() const override { return "strip"; }
    std::string displayName() const override { return "strip"; }
    SpriteFrames frames(DogPose pose) const override {
        SpriteFrames list;
        for (int i = 0; i < count_; ++i) {
            auto pixels = tessel::RGBAImage::blank(4, 4);
            // The pose moves the value in steps of ten and the frame index adds to it, so a pose
            // of raw value 3 gives 31, 32, 33 and so on. More than ten frames would run into the
            // values of the next pose.
            pixels->bytes.assign(pixels->bytes.size(), static_cast<std::uint8_t>(10 * tessel::rawValue(pose) + i + 1));
            list.push_back(SpriteImage::bitmaps(4, 4, {*pixels}));
        }
        return list;
    }
    std::optional<SpriteFrames> frames(tessel::ExtraMotion) const override { return std::nullopt; }
    PointSize imageSize() const override { return {4, 4}; }

private:
    int count_;
};

// Holds everything one case needs. The callbacks capture this, so a Pulse has to stay where it was
// built: a copy would keep reading and recording through the first one.
struct Pulse {
    platform::ManualQueue queue;
    double load = 0;
    bool percentOn = true;
    std::optional<std::string> clock;
    bool tray = true;
    // Counts calls of the load callback, which shows how often the pulse samples and that it
    // leaves the load alone without a tray.
    int reads = 0;
    // Frames that look alike in the tray: only a new text or pose changes its picture.
    bool framesAlike = false;
    // Compared only once a face has been recorded, so its starting value never decides anything.
    DogPose drawnPose = DogPose::lying;
    std::vector<StatusFace> drawn;
    std::shared_ptr<const DogSpriteCache> sprites;
    // Declared last, so it is built after the queue and the fields its callbacks use, and
    // destroyed before them.
    TrayPulse pulse{{
        .queue = queue,
        .cpu =
            [this] {
                ++reads;
                return load;
            },
        .showPercent = [this] { return percentOn; },
        .focusClock = [this] { return clock; },
        .draw =
            [this](const StatusFace& face) {
                // The answer tells the pulse whether the tray's picture changed. The comparison
                // has to come before the two updates below, or each face would be compared with
                // itself. With framesAlike set, a mere next frame answers false.
                const bool differs =
                    !framesAlike || drawn.empty() || face.badge != drawn.back().badge || pulse.pose() != drawnPose;
                drawnPose = pulse.pose();
                drawn.push_back(face);
                return differs;
            },
        .trayShown = [this] { return tray; },
    }};

    explicit Pulse(int frames = 4)
        : sprites(std::make_shared<const DogSpriteCache>(Strip(frames), 1, RenderStyle::auto_, std::optional<std::optional<Outfit>>(std::nullopt))) {}

    // The tooltip given here is the first line of each later tooltip; the pulse adds clock and
    // load below it.
    void start() {
        StatusFace still;
        still.tooltip = "브램블윅";
        pulse.show(sprites, still);
    }
};

TEST(TrayPulse, TheLoadPicksThePoseAndTheFramesComeFasterAsItRises) {
    struct Case {
        double load;
        DogPose pose;
    };
    const Case cases[] = {
        {0.02, DogPose::lying}, {0.10, DogPose::slowWalk}, {0.22, DogPose::walk},  {0.37, DogPose::fastWalk},
        {0.55, DogPose::run},   {0.75, DogPose::sprint},   {0.95, DogPose::exhausted},
    };
    constexpr double window = 12;
    // Frame count of the previous walking pose; empty until the first one has been measured.
    std::optional<int> slower;
    for (const auto& c : cases) {
        Pulse p;
        p.load = c.load;
        // With the number off the text stays the same, so the pictures counted are the first one
        // and the frames after it.
        p.percentOn = false;
        p.start();
        p.queue.advance(std::chrono::duration<double>(window));
        EXPECT_EQ(p.pulse.pose(), c.pose) << c.load;
        ASSERT_FALSE(p.drawn.empty());
        const auto played = p.sprites->frames(c.pose, std::nullopt, 0);
        for (const auto& face : p.drawn)
            EXPECT_NE(std::find(played.begin(), played.end(), face.image), played.end()) << c.load;
        EXPECT_EQ(p.drawn[1].image, played[1]) << "frames follow each other in order";
        // The first picture comes from start(), not from the frame timer, so it is not counted as
        // a played frame.
        const int frames = static_cast<int>(p.drawn.size()) - 1;
        const double period = tessel::FrameTiming::pose(c.pose, c.load);
        // The margin leaves room for a frame falling just inside or outside the window.
        EXPECT_NEAR(frames, window / period, 1.5) << c.load;
        // Once it walks, every step up of the load plays faster.
        if (c.pose != DogPose::lying) {
            if (slower) {
                EXPECT_GT(frames, *slower) << c.load;
            }
            slower = frames;
        }
    }
}

TEST(TrayPulse, WithoutATrayReadsPlaysAndDrawsNothingUntilOneComesUp) {
    Pulse p;
    p.tray = false;
    p.load = 0.55;
    p.start();
    p.queue.advance(10s);
    // The pulse keeps checking for the tray meanwhile, as the picture within a second of its
    // return shows.
    EXPECT_EQ(p.reads, 0);
    EXPECT_TRUE(p.drawn.empty());

    p.tray = true;
    p.queue.advance(1s);
    ASSERT_EQ(p.drawn.size(), 1u) << "the next second draws the picture";
    EXPECT_EQ(p.drawn.back().badge, "55%");
    p.queue.advance(3s);
    EXPECT_GT(p.drawn.size(), 4u) << "and the frames play again";

    // The tray goes: the frames stop with the next reading.
    p.tray = false;
    // Frames may still be drawn until the reading that notices the missing tray, so the count is
    // taken after that second.
    p.queue.advance(1s);
    const auto drawn = p.drawn.size();
    p.queue.advance(10s);
    EXPECT_EQ(p.drawn.size(), drawn);
}

TEST(TrayPulse, ReadsTheLoadOnceASecondAndDrawsOnlyWhatChanged) {
    Pulse p(1);  // one frame a pose: nothing to play
    p.load = 0.231;
    p.start();
    p.queue.advance(10s);
    // Readings fall at 0, 1, 2 and so on up to 10 seconds, which makes eleven.
    EXPECT_EQ(p.reads, 11) << "one reading at the start, then one a second";
    ASSERT_EQ(p.drawn.size(), 1u) << "a steady load draws nothing again";
    EXPECT_EQ(p.drawn.back().badge, "23%");

    p.load = 0.234;  // the same number
    p.queue.advance(1s);
    EXPECT_EQ(p.drawn.size(), 1u);
    p.load = 0.26;
    p.queue.advance(1s);
    ASSERT_EQ(p.drawn.size(), 2u);
    EXPECT_EQ(p.drawn.back().badge, "26%");

    // Without the number in the tray, a new number within one pose draws nothing.
    p.percentOn = false;
    // Switching the number off changes the text from 26% to none, and that is one more picture.
    p.queue.advance(1s);
    ASSERT_EQ(p.drawn.size(), 3u);
    EXPECT_EQ(p.drawn.back().badge, "");
    p.load = 0.28;
    p.queue.advance(3s);
    EXPECT_EQ(p.drawn.size(), 3u);
}

// Each picture costs the tray a repaint: a number that changes every second must not add pictures
// between the frames, yet shows from the next frame on.
TEST(TrayPulse, WhileFramesPlayANewNumberComesWithTheNextFrame) {
    Pulse p;
    p.load = 0.01;
    p.start();
    constexpr int seconds = 12;
    for (int second = 1; second <= seconds; ++second) {
        // Seconds 1 to 4 give 0.02, 0.03, 0.04 and 0.01, then the cycle repeats. Neighbouring
        // seconds never share a number.
        p.load = 0.01 * (second % 4 + 1);  // lying all along, its number new each second
        p.queue.advance(1s);
    }
    const double period = tessel::FrameTiming::pose(DogPose::lying, p.load);
    EXPECT_NEAR(static_cast<double>(p.drawn.size() - 1), seconds / period, 1.5) << "one picture a frame";
    const int played = static_cast<int>(p.drawn.size());
    // One more period guarantees a frame after the last reading, and that frame must carry the
    // latest number.
    p.queue.advance(std::chrono::duration<double>(period));
    ASSERT_GT(p.drawn.size(), static_cast<std::size_t>(played));
    EXPECT_EQ(p.drawn.back().badge, std::to_string(p.pulse.percent()) + "%");
    EXPECT_EQ(p.drawn.back().tooltip, "브램블윅\nCPU " + std::to_string(p.pulse.percent()) + "%");
}

// A character lying still may play frames that look alike at the tray's size: after one loop that
// changed nothing there, the frames wait, and a new number or pose plays them again.
TEST(TrayPulse, FramesAlikeInTheTrayStopAfterALoopUntilTheTextOrPoseChanges) {
    Pulse p(4);
    p.framesAlike = true;
    p.load = 0.01;
    p.start();
    p.queue.advance(10s);
    EXPECT_EQ(p.drawn.size(), 5u) << "the first picture and a loop of the four frames after it";

    p.load = 0.02;
    p.queue.advance(1s);
    const std::size_t renumbered = p.drawn.size();
    EXPECT_EQ(p.drawn.back().badge, "2%") << "a new number is drawn at once";
    p.queue.advance(10s);
    // The picture with the new number counts apart from the loop, so four more follow it and then
    // the frames wait again.
    EXPECT_EQ(p.drawn.size(), renumbered + 4) << "and plays one loop again";

    p.load = 0.5;
    p.queue.advance(1s);
    const std::size_t posed = p.drawn.size();
    EXPECT_EQ(p.drawn.back().image, p.sprites->frames(p.pulse.pose(), std::nullopt, 0)[0]);
    p.queue.advance(10s);
    EXPECT_EQ(p.drawn.size(), posed + 4) << "a new pose plays one loop";

    // Frames that do change the picture play on.
    p.framesAlike = false;
    // The frames are waiting at this point, so a new number is needed to set them going before the
    // draw callback can report that they differ.
    p.load = 0.51;
    p.queue.advance(1s);
    const std::size_t playing = p.drawn.size();
    p.queue.advance(10s);
    // More than eight further pictures means more than two loops of four, so the frames did not
    // stop after one.
    EXPECT_GT(p.drawn.size(), playing + 8);
}

TEST(TrayPulse, TheFocusClockTakesThePictureWhileItShows) {
    // With a single frame a pose, a new picture can come only from a change of text or pose.
    Pulse p(1);
    p.load = 0.5;
    p.start();
    p.clock = "🌿 01:05";
    p.queue.advance(1s);
    EXPECT_EQ(p.drawn.back().badge, "🌿 01:05");
    EXPECT_EQ(p.drawn.back().tooltip, "브램블윅\n🌿 01:05\nCPU 50%");
    p.clock.reset();
    p.queue.advance(1s);
    EXPECT_EQ(p.drawn.back().badge, "50%");
}

// Calls the two text functions directly, without a queue or a character. A clock takes the badge
// from the number, while the tooltip lists both, and switching the number off also removes the CPU
// line.
TEST(TrayPulse, BadgeAndTooltipForEachSwitch) {
    struct Case {
        const char* name;
        int percent;
        bool percentOn;
        std::optional<std::string> clock;
        std::string badge;
        std::string tooltip;
    };
    const Case cases[] = {
        {"number on", 7, true, std::nullopt, "7%", "브램블윅\nCPU 7%"},
        {"number off", 7, false, std::nullopt, "", "브램블윅"},
        {"full load", 100, true, std::nullopt, "100%", "브램블윅\nCPU 100%"},
        {"clock, number off", 40, false, "25:00", "25:00", "브램블윅\n25:00"},
        {"clock and number", 40, true, "25:00", "25:00", "브램블윅\n25:00\nCPU 40%"},
        {"empty clock", 40, true, "", "40%", "브램블윅\nCPU 40%"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrayPulse::badge(c.percent, c.percentOn, c.clock), c.badge) << c.name;
        EXPECT_EQ(TrayPulse::tooltip("브램블윅", c.percent, c.percentOn, c.clock), c.tooltip) << c.name;
    }
}

TEST(TrayPulse, AnUnreadableLoadCountsAsIdle) {
    for (const double load : {std::nan(""), -0.5, 7.0}) {
        Pulse p(1);
        p.load = load;
        p.start();
        // NaN compares false with 1 and so expects 0, as -0.5 does; 7.0 is capped at 100. No time
        // is advanced, because show() takes the first reading itself.
        EXPECT_EQ(p.pulse.percent(), load > 1 ? 100 : 0) << load;
    }
}

TEST(TrayPulse, ANewCharacterIsDrawnAtOnceAndKeepsTheClock) {
    Pulse p;
    p.load = 0.4;
    p.start();
    p.queue.advance(1s);
    const std::size_t before = p.drawn.size();
    const int reads = p.reads;
    auto other = std::make_shared<const DogSpriteCache>(Strip(2), 1, RenderStyle::auto_,
                                                        std::optional<std::optional<Outfit>>(std::nullopt));
    StatusFace still;
    still.tooltip = "브램블윅";
    p.pulse.show(other, still);
    ASSERT_EQ(p.drawn.size(), before + 1);
    // The new character starts at frame 0 of the pose the load already chose, wherever the old
    // loop had got to.
    EXPECT_EQ(p.drawn.back().image, other->frames(DogPose::fastWalk, std::nullopt, 0)[0]);
    EXPECT_EQ(p.reads, reads) << "no extra reading";
    p.queue.advance(1s);
    // A second show() must not start a second timer beside the first, which would give two
    // readings here.
    EXPECT_EQ(p.reads, reads + 1) << "still one a second";
}

}  // namespace
}  // namespace kettlemoor
