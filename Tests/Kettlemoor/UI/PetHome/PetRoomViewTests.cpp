/*
 * Checks what PetRoomView draws for a pet: which frames at which pace, where the character,
 * accessory, desk and care mark go, and the spoken text. Most tests call scene() directly with a
 * cache, a state and a reaction, and step the walker by hand on a ManualQueue, so no real time
 * passes. The last test hosts body() and follows the walker and the player as they start and stop.
 * Positions are in points of a room of 372 by 180, with three points to an art pixel.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Kettlemoor/Pet/PetRoomArt.hpp"
#include "Kettlemoor/UI/PetHome/PetRoomView.hpp"
#include "Platform/ManualQueue.hpp"
#include "Support/HostLabels.hpp"
#include "Support/QtTestApp.hpp"
#include "TesselCore/Dog/DogRenderer.hpp"
#include "ViewKit/Host/ViewHost.hpp"

using namespace kettlemoor;
using tessel::DogPose;
using tessel::ExtraMotion;
using Reaction = PetModel::Reaction;

namespace {

// A character whose frames are opaque boxes; each pose and extra has its own count of frames so
// a list tells where it came from.
class BoxCharacter final : public AnimatedCharacter {
public:
    explicit BoxCharacter(std::set<ExtraMotion> extras) : extras_(std::move(extras)) {}

    std::string id() const override { return "box"; }
    std::string displayName() const override { return "Box"; }
    // The pose or motion sets the length of the list, so a wrong choice shows up as a different
    // number of frames: 2 and up for poses, 10 and up for extras.
    SpriteFrames frames(DogPose pose) const override { return list(2 + static_cast<int>(pose)); }
    std::optional<SpriteFrames> frames(ExtraMotion extra) const override {
        // An extra that was not given to the constructor is reported as missing, which lets a test
        // reach the fallback to a plain pose.
        if (!extras_.contains(extra)) return std::nullopt;
        return list(10 + static_cast<int>(extra));
    }
    PointSize imageSize() const override { return {34, 20}; }

private:
    static SpriteFrames list(int count) {
        SpriteFrames frames;
        for (int n = 0; n < count; ++n) {
            auto art = *tessel::RGBAImage::blank(34, 20);
            art.smooth = false;
            // The box covers columns 4 to 29 of 34 and rows 6 to 19 of 20. The margins left and
            // right are equal, so a mirrored frame has the same pixels as its source.
            for (int y = 6; y < 20; ++y)
                for (int x = 4; x < 30; ++x) {
                    auto* pixel = &art.bytes[(static_cast<std::size_t>(y) * 34 + x) * 4];
                    // The frame number goes into the red channel, so that the frames of one list
                    // differ from each other.
                    pixel[0] = static_cast<std::uint8_t>(n);
                    pixel[3] = 255;
                }
            frames.push_back(SpriteImage::bitmaps(34, 20, {art}));
        }
        return frames;
    }
    std::set<ExtraMotion> extras_;
};

// The outer optional is set and the inner one is empty: an outfit is given, and it is "none". A
// plain std::nullopt would leave the outer one unset, which is a different argument.
const std::optional<std::optional<Outfit>> noOutfit{std::in_place};

// The scale of 3 turns the art of 34 by 20 into a character of 102 by 60 points; the positions
// expected below rest on it.
DogSpriteCache cacheWith(std::set<ExtraMotion> extras) {
    return DogSpriteCache(BoxCharacter(std::move(extras)), 3, RenderStyle::auto_, noOutfit);
}

// The defaults are well above the limits for hunger and sleep and set no focus, so a plain pet()
// is one that walks about. Each test changes only the value it is about.
PetState pet(double food = 80, double energy = 80, std::optional<PetFocus::Mode> focus = std::nullopt) {
    PetState state(0);
    state.food = food;
    state.energy = energy;
    if (focus) state.focus = PetFocus{*focus, 1500};
    return state;
}

// Sets the room's walker off to the left and gives it its first stride.
void walkLeft(PetRoomView& room) {
    // Goes left only if the room was made with the leftward() dice; otherwise the walker's own
    // dice decide.
    for (int n = 0; n < 9; ++n) room.walker().step();
}

// Dice that always give their lowest result, so the walk is the same on each run.
PetWalker::Dice leftward() {
    return {[] { return 0.0; }, [](int) { return 0; }};
}

}  // namespace

TEST(PetRoomViewTests, FramesAndIntervalFollowTheFirstRuleThatApplies) {
    const auto both = cacheWith({ExtraMotion::eat, ExtraMotion::hungry});
    const auto plain = cacheWith({});
    // Taken from the same timing functions that the renderer library offers, so the table fixes
    // which pace is chosen and not its number of seconds.
    const double walk = tessel::FrameTiming::pose(DogPose::walk, 0.2);
    const double lying = tessel::FrameTiming::pose(DogPose::lying, 0);
    using Mode = PetFocus::Mode;
    struct Expected {
        std::optional<ExtraMotion> extra;
        DogPose pose;
        double every;
    };
    struct Case {
        const char* name;
        // A reference, so both caches must be declared before the table and outlive it.
        const DogSpriteCache& cache;
        PetState state;
        std::optional<Reaction> reaction;
        Expected expected;
    };
    // The order of the rules is eating, work, rest or sleepiness, hunger, walking. Pace and pose
    // are decided apart: a working pet keeps the slowWalk frames but takes the sleeping pace at
    // energy 10 and 0.38 at food 10. Without the eating motion the frames fall back to the pose of
    // the next rule, while the pace stays 0.22. The limits themselves are not low: 19.9 energy
    // sleeps and 24.9 food is hungry, but 20 and 25 walk.
    const Case cases[] = {
        {"eating", both, pet(), Reaction::eat, {ExtraMotion::eat, DogPose::walk, 0.22}},
        {"eating beats work", both, pet(80, 80, Mode::work), Reaction::eat, {ExtraMotion::eat, DogPose::walk, 0.22}},
        {"eating without the motion", plain, pet(80, 80, Mode::work), Reaction::eat,
         {std::nullopt, DogPose::slowWalk, 0.22}},
        {"work", both, pet(80, 80, Mode::work), std::nullopt, {std::nullopt, DogPose::slowWalk, walk}},
        {"work while sleepy plays at the sleeping pace", both, pet(80, 10, Mode::work), std::nullopt,
         {std::nullopt, DogPose::slowWalk, lying}},
        {"work while hungry plays at the hungry pace", both, pet(10, 80, Mode::work), std::nullopt,
         {std::nullopt, DogPose::slowWalk, 0.38}},
        {"rest", both, pet(80, 80, Mode::rest), std::nullopt, {std::nullopt, DogPose::lying, lying}},
        {"sleepy", both, pet(10, 19.9), std::nullopt, {std::nullopt, DogPose::lying, lying}},
        {"sleepy beats hungry", both, pet(10, 10), std::nullopt, {std::nullopt, DogPose::lying, lying}},
        {"hungry", both, pet(24.9, 80), std::nullopt, {ExtraMotion::hungry, DogPose::walk, 0.38}},
        {"hungry without the motion", plain, pet(10, 80), std::nullopt, {std::nullopt, DogPose::walk, walk}},
        {"love is a walk", both, pet(), Reaction::love, {std::nullopt, DogPose::walk, walk}},
        {"thresholds are exclusive", both, pet(25, 20), std::nullopt, {std::nullopt, DogPose::walk, walk}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ManualQueue queue;
        PetRoomView room(queue);
        room.walker().step();  // not the first tick, so the walker still stands
        const auto scene = room.scene(c.cache, c.state, c.reaction);
        SpriteFrames expected = c.cache.frames(c.expected.pose, c.expected.extra, 0);
        // A standing walker shows only the first walk frame, still at the pace of the table. Lists
        // of an extra motion and of other poses are not cut.
        if (!c.expected.extra && c.expected.pose == DogPose::walk) expected.resize(1);  // standing
        EXPECT_EQ(scene.frames, expected);
        EXPECT_DOUBLE_EQ(scene.every, c.expected.every);
    }
}

TEST(PetRoomViewTests, WalkingShowsEveryWalkFrameMirroredWhenHeadingLeftButStillPosesStayUnmirrored) {
    const auto cache = cacheWith({ExtraMotion::eat});
    struct Case {
        const char* name;
        PetState state;
        std::optional<Reaction> reaction;
        SpriteFrames source;
        bool mirrored;
    };
    // The walker faces left in each case, yet only the frames of the walk itself are turned.
    // Eating, sleeping and working show their source frames as they are.
    const Case cases[] = {
        {"walking left", pet(), std::nullopt, cache.frames(DogPose::walk, std::nullopt, 0), true},
        {"washed while walking", pet(), Reaction::wash, cache.frames(DogPose::walk, std::nullopt, 0), true},
        {"eating", pet(), Reaction::eat, cache.frames(DogPose::walk, ExtraMotion::eat, 0), false},
        {"asleep", pet(80, 5), std::nullopt, cache.frames(DogPose::lying, std::nullopt, 0), false},
        {"resting", pet(80, 80, PetFocus::Mode::rest), std::nullopt, cache.frames(DogPose::lying, std::nullopt, 0),
         false},
        {"working", pet(80, 80, PetFocus::Mode::work), std::nullopt,
         cache.frames(DogPose::slowWalk, std::nullopt, 0), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ManualQueue queue;
        PetRoomView room(queue, leftward());
        walkLeft(room);
        // Both are conditions of the test: a walker that faces right or pauses would give no
        // reason to mirror or to play the whole list.
        ASSERT_TRUE(room.walker().facingLeft());
        ASSERT_FALSE(room.walker().paused());
        const auto scene = room.scene(cache, c.state, c.reaction);
        ASSERT_EQ(scene.frames.size(), c.source.size());
        // Mirroring does not change the pixels of the box, so the two lists differ by the images
        // they hold and not by their looks.
        EXPECT_EQ(scene.frames == c.source, !c.mirrored);
        if (c.mirrored) {
            EXPECT_EQ(scene.frames, room.walker().shown(c.source, true));
        }
    }
}

TEST(PetRoomViewTests, CharacterStandsOnTheFloorInWholeArtPixelsOrBehindTheDesk) {
    const auto cache = cacheWith({});
    const PointSize size = cache.imageSize();
    ASSERT_EQ(size.width, 102);
    ASSERT_EQ(size.height, 60);
    platform::ManualQueue queue;
    PetRoomView room(queue, leftward());

    // At the middle: 270 × 0.5 / 3 = 45 art pixels.
    auto scene = room.scene(cache, pet(), std::nullopt);
    // 270 is the free width, 372 - 102, and 45 art pixels make x = 135. The feet are at 117 + 60 =
    // 177, one art pixel above the bottom edge of 180.
    EXPECT_EQ(scene.character, (PetRoomView::Placed{135, 117, 102, 60}));
    EXPECT_FALSE(scene.desk);

    walkLeft(room);  // one stride: 0.488 × 270 / 3 = 43.92, so 44 art pixels
    scene = room.scene(cache, pet(), std::nullopt);
    // Rounding to whole art pixels gives 44 × 3 = 132; without it x would be 131.76 and the art
    // would sit between pixels.
    EXPECT_EQ(scene.character.x, 132);
    // The same place while it sleeps.
    EXPECT_EQ(room.scene(cache, pet(80, 5), std::nullopt).character.x, 132);

    scene = room.scene(cache, pet(80, 80, PetFocus::Mode::work), std::nullopt);
    // At work the character is back in the middle although the walker still stands further left,
    // because the desk is always centred.
    EXPECT_EQ(scene.character.x, 135);
    // Centred on the bottom edge, in front of the character.
    const auto& desk = PetRoomArt::desk();
    const double w = desk.width * 3.0;
    const double h = desk.height * 3.0;
    EXPECT_TRUE(scene.desk);
    // The top is at 180 - h, so the desk ends exactly on the bottom edge and ignores the gap kept
    // under the feet.
    EXPECT_EQ(scene.deskAt, (PetRoomView::Placed{(372 - w) / 2, 180 - h, w, h}));
}

TEST(PetRoomViewTests, AccessoryOfTheStageSitsOnTheHead) {
    const auto cache = cacheWith({});
    struct Case {
        std::int64_t level;
        std::optional<PetStage> stage;
    };
    // 4 and 5, 29 and 30 are the levels around a change; 15 is the first with flowers.
    const Case cases[] = {{1, std::nullopt}, {4, std::nullopt}, {5, PetStage::ribbon}, {15, PetStage::flowers},
                          {29, PetStage::flowers}, {30, PetStage::crown}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        platform::ManualQueue queue;
        PetRoomView room(queue);
        PetState state = pet();
        state.level = c.level;
        const auto scene = room.scene(cache, state, std::nullopt);
        EXPECT_EQ(scene.accessory, c.stage);
        // Below level 5 there is no art to look up, and the lookup further down is dereferenced
        // without a check.
        if (!c.stage) continue;
        const auto art = *PetRoomArt::accessory(*c.stage);
        const auto head = *PetWalker::head(*scene.frames.front(), false);
        // The head is given as a fraction of the frame, so it is multiplied by 102 and 60 and
        // added to the character's corner at 135, 117. The art is centred on that point and
        // reaches two art pixels below it, so it sits on the head instead of floating above: its
        // lower edge is 6 points under the head point.
        const PetRoomView::Placed expected{135 + 102 * head.x - art.width * 3 / 2.0,
                                           117 + 60 * head.y - (art.height - 2) * 3.0, art.width * 3.0,
                                           art.height * 3.0};
        EXPECT_EQ(scene.accessoryAt, expected);
    }
}

TEST(PetRoomViewTests, CareMarkAppearsForLoveAndWashOnly) {
    const auto cache = cacheWith({ExtraMotion::eat});
    struct Case {
        std::optional<Reaction> reaction;
        std::optional<Reaction> mark;
    };
    // Eating is a reaction too but already has its own frames, so it gets no mark.
    const Case cases[] = {{std::nullopt, std::nullopt},
                          {Reaction::eat, std::nullopt},
                          {Reaction::love, Reaction::love},
                          {Reaction::wash, Reaction::wash}};
    for (const auto& c : cases) {
        platform::ManualQueue queue;
        PetRoomView room(queue);
        const auto scene = room.scene(cache, pet(), c.reaction);
        EXPECT_EQ(scene.mark, c.mark);
        if (c.mark) {
            // Centred over the character: half of 102 is 51, less half of the mark's 20, gives x =
            // 176. With y = 95 the mark ends at 115, two points above the character's top.
            EXPECT_EQ(scene.markAt, (PetRoomView::Placed{135 + 51 - 10, 117 - 22, 20, 20}));
        }
    }
}

TEST(PetRoomViewTests, AwayPetLeavesALetterAndNothingElse) {
    const auto cache = cacheWith({});
    platform::ManualQueue queue;
    PetRoomView room(queue);
    // Work, level 30 and the love reaction would each add something to the scene: the desk, the
    // crown and the mark. Setting them all shows that being away comes before each of them.
    PetState state = pet(80, 80, PetFocus::Mode::work);
    state.level = 30;
    state.awaySince = 10;
    const auto scene = room.scene(cache, state, Reaction::love);
    EXPECT_TRUE(scene.away);
    EXPECT_TRUE(scene.frames.empty());
    EXPECT_FALSE(scene.accessory);
    EXPECT_FALSE(scene.desk);
    EXPECT_FALSE(scene.mark);
}

TEST(PetRoomViewTests, SpokenDescriptionSaysWhatThePetDoes) {
    const auto cache = cacheWith({});
    PetState away = pet();
    away.awaySince = 1;
    struct Case {
        PetState state;
        const char* text;
    };
    // Food and energy stay low in several cases to show which text wins: away, then work, then
    // sleep, then hunger. A resting pet counts as asleep even with energy 80, just as its frames
    // do.
    const Case cases[] = {
        {away, "펫 키우기 방. 캐릭터가 편지를 남기고 산책 나갔어요"},
        {pet(10, 10, PetFocus::Mode::work), "펫 키우기 방. 캐릭터가 책상에서 집중하는 중"},
        {pet(10, 80, PetFocus::Mode::rest), "펫 키우기 방. 캐릭터가 자는 중"},
        {pet(10, 10), "펫 키우기 방. 캐릭터가 자는 중"},
        {pet(10, 80), "펫 키우기 방. 캐릭터가 배고파하는 중"},
        {pet(), "펫 키우기 방. 캐릭터가 돌아다니는 중"},
    };
    for (const auto& c : cases) {
        platform::ManualQueue queue;
        PetRoomView room(queue);
        EXPECT_EQ(room.scene(cache, c.state, std::nullopt).accessibilityText, c.text);
    }
}

TEST(PetRoomViewTests, SceneStartsItsWalkerAndPlayerOnScreenAndRebuildsAsItWalks) {
    qtTestApp();
    const auto cache = cacheWith({});
    platform::ManualQueue queue;
    PetRoomView room(queue);
    PetState state = pet();
    // The closure holds the state by reference, so a later change of it reaches the room at the
    // next rebuild without a new host.
    viewkit::ViewHost host([&] { return room.body(cache, state, std::nullopt); });
    host.setSize({372, 180});
    int changes = 0;
    auto watch = room.changed.connect([&] { ++changes; });

    EXPECT_EQ(hostlabels::labels(host), std::vector<std::string>{"펫 키우기 방. 캐릭터가 돌아다니는 중"});
    EXPECT_TRUE(room.walker().running());
    // The extra 0.001 seconds keep the eighth tick inside the advance even if the sum of the ticks
    // is rounded slightly up.
    queue.advance(std::chrono::duration<double>(PetWalker::tick * 8 + 0.001));
    EXPECT_GT(changes, 0);
    // The walker has moved on since the last build; the player gets the longer list of walk frames
    // only when body() runs again.
    host.rebuild();
    EXPECT_TRUE(room.player().running());  // walking: every walk frame plays

    state.awaySince = 5;
    host.rebuild();
    // An away pet has no frames, so there is nothing left to play.
    EXPECT_FALSE(room.player().running());

    // The walker runs on the queue by itself and must be stopped through the room; stopping the
    // player does not end it.
    room.stop();
    EXPECT_FALSE(room.walker().running());
}
