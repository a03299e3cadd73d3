#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Kettlemoor/UI/Bubbles/SpeechBubbleWindow.hpp"
#include "Platform/ManualQueue.hpp"
#include "Support/QtTestApp.hpp"

using namespace kettlemoor;

namespace {

struct World {
    platform::ManualQueue queue;
    SpeechBubbleCenter center{queue, [] { return false; }, [] { return false; }};
    std::optional<desktop::Point> anchor;
    std::optional<PoseCardPicture> art;
    std::vector<PoseCard> cardsDrawn;
    std::optional<desktop::Point> speakerHead;  // the character on screen
    std::optional<desktop::Rect> icon;
    desktop::Point pointer{100, 100};
    int pointerReads = 0;  // each a round trip to the window server
    std::vector<desktop::Rect> windows;  // the program's own
    desktop::Rect visible{0, 0, 1280, 770};  // the screen's, without its panels
    platform::Signal<> speakerMoved, windowsChanged;
    bool speakerAnnounces = false;  // the speaker says when it moves, as the cursor buddy does
    SpeechBubbleWindow bubble;

    World()
        : bubble((qtTestApp(), center), queue,
                 {[this] { return std::vector<desktop::Screen>{{{0, 0, 1280, 800}, visible, 1}}; },
                  [this] {
                      ++pointerReads;
                      return pointer;
                  },
                  [this] { return icon; },
                  [this](PoseCard card) {
                      cardsDrawn.push_back(card);
                      return art;
                  },
                  [this]() -> SpeechAnchor {
                      if (!speakerHead) return {};
                      return [this] { return speakerHead; };
                  },
                  [this] { return windows; },
                  [this] { return speakerAnnounces ? &speakerMoved : nullptr; },
                  {&windowsChanged}}) {}

    void say(const std::string& text, SpeechOptions options = {}) {
        options.repeats = true;
        ASSERT_TRUE(center.say(text, SpeechSource::pet, std::move(options)));
    }
    SpeechOptions anchored() {
        SpeechOptions options;
        options.anchor = [this] { return anchor; };
        return options;
    }
    desktop::Rect frame() { return bubble.window()->frame(); }
    void wait(double seconds) { queue.advance(std::chrono::duration<double>(seconds)); }
};

}  // namespace

TEST(SpeechBubbleWindow, ShowsTheCurrentLineAboveItsAnchorAndFollowsIt) {
    World world;
    EXPECT_FALSE(world.bubble.showing());
    world.anchor = desktop::Point{640, 300};
    world.say("안녕", world.anchored());
    ASSERT_TRUE(world.bubble.showing());
    const desktop::Rect shown = world.frame();
    EXPECT_DOUBLE_EQ(shown.midX(), 640);
    EXPECT_DOUBLE_EQ(shown.y, 296) << "4 below the anchor, the tail pointing down at it";

    world.anchor = desktop::Point{500, 200};
    world.wait(0.1);
    EXPECT_DOUBLE_EQ(world.frame().midX(), 500);
    EXPECT_DOUBLE_EQ(world.frame().y, 196);
}

TEST(SpeechBubbleWindow, ALineWithoutAnAnchorPointsItsTailAtWhatItStandsFor) {
    struct Case {
        const char* name;
        std::optional<desktop::Point> speaker;
        std::optional<desktop::Rect> icon;
        double midX, y;  // where the bubble's bottom middle (or top middle under the icon) goes
        bool tailUp;
    };
    const Case cases[] = {
        {"the character on screen says it", desktop::Point{640, 300}, std::nullopt, 640, 296, false},
        {"the character wins over the icon", desktop::Point{640, 300}, desktop::Rect{900, 770, 20, 20}, 640, 296, false},
        {"no character: under the icon", std::nullopt, desktop::Rect{900, 770, 20, 20}, 910, -1, true},
        {"neither: above the pointer, clear of it", std::nullopt, std::nullopt, 100, 108, false},
    };
    for (const auto& c : cases) {
        World world;
        world.speakerHead = c.speaker;
        world.icon = c.icon;
        world.say("안녕");
        ASSERT_TRUE(world.bubble.showing()) << c.name;
        EXPECT_EQ(world.bubble.tailUp(), c.tailUp) << c.name;
        EXPECT_DOUBLE_EQ(world.frame().midX(), c.midX) << c.name;
        if (c.tailUp) {
            EXPECT_DOUBLE_EQ(world.frame().maxY(), 768) << c.name << ": 2 under the icon";
        } else {
            EXPECT_DOUBLE_EQ(world.frame().y, c.y) << c.name;
        }
    }
}

TEST(SpeechBubbleWindow, TheTailTurnsWhenTheTrayIconComesOrGoes) {
    World world;
    world.anchor = desktop::Point{640, 300};
    SpeechOptions atIcon = world.anchored();
    atIcon.atIcon = true;
    world.say("안녕", atIcon);
    EXPECT_FALSE(world.bubble.tailUp()) << "no icon: above its anchor";
    world.icon = desktop::Rect{900, 770, 20, 20};
    world.wait(0.1);
    EXPECT_TRUE(world.bubble.tailUp()) << "under the icon, pointing up at it";
    EXPECT_DOUBLE_EQ(world.frame().midX(), 910);
    world.icon.reset();
    world.wait(0.1);
    EXPECT_FALSE(world.bubble.tailUp());
    EXPECT_DOUBLE_EQ(world.frame().y, 296);
}

TEST(SpeechBubbleWindow, GoesWithTheSpeakerItFollows) {
    World world;
    world.anchor = desktop::Point{640, 300};
    world.say("안녕", world.anchored());
    ASSERT_TRUE(world.bubble.showing());
    world.anchor.reset();  // the character went away
    world.wait(0.1);
    EXPECT_FALSE(world.bubble.showing()) << "no bubble stays where its speaker was";
    world.anchor = desktop::Point{500, 200};
    world.wait(0.1);
    EXPECT_FALSE(world.bubble.showing()) << "the line was taken down with its speaker";
}

TEST(SpeechBubbleWindow, ALineSaidWhileItsSpeakerIsAwayStaysWhereItIsPut) {
    World world;  // the anchor shows nothing: a resting character
    world.say("안녕", world.anchored());
    ASSERT_TRUE(world.bubble.showing());
    const desktop::Rect put = world.frame();
    EXPECT_DOUBLE_EQ(put.midX(), 100) << "above the pointer";
    world.pointer = {900, 500};
    world.wait(0.5);
    EXPECT_EQ(world.frame(), put) << "it does not follow the pointer";
    world.anchor = desktop::Point{640, 300};
    world.wait(0.1);
    EXPECT_EQ(world.frame(), put);
}

TEST(SpeechBubbleWindow, NeverComesUpOrMovesUnderThePointer) {
    struct Case {
        const char* name;
        desktop::Point anchor, pointer;
        bool above;  // the bubble stands above the pointer, else below it
    };
    const Case cases[] = {
        {"the pointer just over the anchor", {640, 300}, {640, 310}, true},
        {"the pointer over the anchor, off centre", {640, 300}, {630, 305}, true},
        {"no room above the pointer", {640, 740}, {640, 760}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        world.pointer = c.pointer;
        world.anchor = c.anchor;
        world.say("안녕", world.anchored());
        ASSERT_TRUE(world.bubble.showing());
        EXPECT_FALSE(world.frame().contains(c.pointer));
        if (c.above) {
            EXPECT_GE(world.frame().y, c.pointer.y + 8);
        } else {
            EXPECT_LE(world.frame().maxY(), c.pointer.y - 20);
        }
    }

    World world;
    world.anchor = desktop::Point{640, 300};
    world.say("안녕", world.anchored());
    const desktop::Rect first = world.frame();
    world.pointer = {first.midX() + 60, first.y + first.height / 2};  // beside the bubble
    world.anchor = desktop::Point{700, 300};                          // the speaker walks under it
    world.wait(0.1);
    EXPECT_FALSE(world.frame().contains(world.pointer)) << "the bubble stands aside";

    // The pointer that comes onto the bubble keeps it: it follows its anchor under the pointer,
    // as far off its place as it stood aside, and does not drop back to its place from under
    // the pointer that came to click it.
    const desktop::Rect aside = world.frame();
    ASSERT_NE(aside.y, 296) << "the bubble stood aside by going up or down";
    world.pointer = {aside.midX(), aside.y + 5};
    world.wait(0.1);
    EXPECT_EQ(world.frame(), aside) << "the pointer came onto the bubble";
    world.anchor = desktop::Point{world.anchor->x + 3, 300};
    world.wait(0.1);
    EXPECT_TRUE(world.frame().contains(world.pointer));
    EXPECT_DOUBLE_EQ(world.frame().y, aside.y);
    EXPECT_DOUBLE_EQ(world.frame().x, aside.x + 3) << "it follows its anchor";

    // Once the pointer has left, the bubble goes back to its place.
    world.pointer = {100, 100};
    world.wait(0.1);
    EXPECT_DOUBLE_EQ(world.frame().y, 296);
}

namespace {
bool overlaps(const desktop::Rect& a, const desktop::Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}
}  // namespace

// Over a still speaker the bubble asks the window server nothing, wherever the pointer goes, also
// onto the bubble; once anything its place follows moves, it is placed again.
TEST(SpeechBubbleWindow, StandingStillItAsksForNoPointerUntilWhatItFollowsMoves) {
    struct Case {
        const char* name;
        std::function<void(World&)> move;
        std::function<void(World&, const desktop::Rect& before)> check;
    };
    const Case cases[] = {
        {"the speaker steps under the pointer on the bubble",
         [](World& world) { world.anchor = desktop::Point{643, 300}; },
         [](World& world, const desktop::Rect& before) {
             EXPECT_DOUBLE_EQ(world.frame().x, before.x + 3) << "it follows its speaker";
             EXPECT_TRUE(world.frame().contains(world.pointer)) << "and stays under the pointer";
         }},
        {"a window of ours opens over it", [](World& world) { world.windows = {{560, 250, 400, 300}}; },
         [](World& world, const desktop::Rect&) { EXPECT_FALSE(overlaps(world.frame(), world.windows[0])); }},
        {"a panel takes the screen's lower part", [](World& world) { world.visible = {0, 320, 1280, 450}; },
         [](World& world, const desktop::Rect&) { EXPECT_GE(world.frame().y, 320); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        world.anchor = desktop::Point{640, 300};
        SpeechOptions minute = world.anchored();
        minute.seconds = 60;
        world.say("안녕", minute);
        world.wait(0.1);
        const desktop::Rect before = world.frame();
        const int reads = world.pointerReads;
        world.pointer = {900, 600};
        world.wait(3);
        world.pointer = {before.midX(), before.y + 5};  // onto the bubble, to click it
        world.wait(3);
        EXPECT_EQ(world.pointerReads, reads);
        EXPECT_EQ(world.frame(), before);
        c.move(world);
        world.wait(0.1);
        ASSERT_TRUE(world.bubble.showing());
        c.check(world, before);
    }
}

// Over a still speaker that says when it moves, the bubble stops following on a clock after a
// second, and follows again at the speaker's step or when a window of ours opens; it goes when
// the speaker does.
TEST(SpeechBubbleWindow, OverAStillSpeakerItRestsUntilSomethingMoves) {
    World world;
    world.speakerAnnounces = true;
    world.speakerHead = desktop::Point{640, 300};
    SpeechOptions minute;
    minute.seconds = 60;
    world.say("안녕", minute);
    ASSERT_TRUE(world.bubble.showing());
    const std::size_t queued = world.queue.scheduledCount();
    world.wait(FollowClock::restAfterSeconds + 0.2);
    EXPECT_EQ(world.queue.scheduledCount(), queued - 1) << "the follow clock rests";

    world.speakerHead = desktop::Point{500, 300};
    world.speakerMoved();
    world.wait(0.1);
    EXPECT_DOUBLE_EQ(world.frame().midX(), 500) << "it follows the speaker's step";
    world.wait(FollowClock::restAfterSeconds + 0.2);
    world.windows = {{400, 250, 400, 300}};
    world.windowsChanged();
    world.wait(0.1);
    EXPECT_FALSE(overlaps(world.frame(), world.windows[0])) << "it steps off the window that opened";
    world.wait(FollowClock::restAfterSeconds + 0.2);
    world.speakerHead.reset();
    world.speakerMoved();
    world.wait(0.1);
    EXPECT_FALSE(world.bubble.showing()) << "it goes with its speaker";

    // Standing aside for a pointer parked on its place, it rests too while the pointer stays, and
    // goes back once the pointer is seen to leave.
    World aside;
    aside.speakerAnnounces = true;
    aside.speakerHead = desktop::Point{640, 300};
    aside.pointer = {640, 330};
    aside.say("안녕", minute);
    ASSERT_TRUE(aside.bubble.showing());
    EXPECT_FALSE(aside.frame().contains(aside.pointer)) << "it stands aside";
    const std::size_t asideQueued = aside.queue.scheduledCount();
    aside.wait(FollowClock::restAfterSeconds + 0.2);
    EXPECT_EQ(aside.queue.scheduledCount(), asideQueued - 1) << "the follow clock rests beside the still pointer";
    aside.pointer = {900, 600};
    aside.speakerMoved();
    aside.wait(0.1);
    EXPECT_DOUBLE_EQ(aside.frame().y, 296) << "back on its place above the head";
}

// The character waits beside the program's window the pointer is in: its bubble must not stand on
// the window's buttons either.
TEST(SpeechBubbleWindow, StandsOffTheProgramsOwnWindowsWhileThereIsRoom) {
    World world;
    const desktop::Rect dashboard{300, 100, 700, 500};  // x 300...1000, y 100...600
    world.windows = {dashboard};
    world.pointer = {320, 400};  // inside, near its left edge
    world.anchor = desktop::Point{280, 420};  // the character waiting left of it
    world.say("안녕", world.anchored());
    ASSERT_TRUE(world.bubble.showing());
    EXPECT_FALSE(overlaps(world.frame(), dashboard));
    EXPECT_FALSE(world.frame().contains(world.pointer));
    EXPECT_LE(world.frame().maxX(), 296) << "left of the window, the shortest way off it";

    world.anchor = desktop::Point{650, 80};  // the character waiting under its bottom edge
    world.pointer = {650, 120};
    world.wait(0.1);
    EXPECT_FALSE(overlaps(world.frame(), dashboard));
    EXPECT_FALSE(world.frame().contains(world.pointer));

    world.windows.clear();  // the window closes: above the head again
    world.pointer = {100, 700};
    world.wait(0.1);
    EXPECT_DOUBLE_EQ(world.frame().midX(), 650);
    EXPECT_DOUBLE_EQ(world.frame().y, 76);

    world.windows = {{0, 0, 1280, 770}};  // a window filling the screen leaves no room: above the head
    world.wait(0.1);
    EXPECT_DOUBLE_EQ(world.frame().y, 76);
}

// A loss is read where it points at the character: with the character in front of our window, an
// ordinary line steps off the window, while a loss stays above the head, over the window, however
// the character's head bobs; beside the window's edge it steps off as far as it still stands
// over the head.
TEST(SpeechBubbleWindow, ALossStaysPointingAtItsSpeakerOverTheProgramsWindows) {
    const desktop::Rect dashboard{300, 100, 700, 500};  // x 300...1000, y 100...600
    const struct {
        const char* name;
        bool loss;
        desktop::Point head;
        bool overHead;
    } cases[] = {
        {"an ordinary line, the character in front", false, {640, 420}, false},
        {"a loss, the character in front", true, {640, 420}, true},
        {"a loss, the character beside the left edge", true, {290, 420}, true},
    };
    for (const auto& c : cases) {
        World world;
        world.windows = {dashboard};
        world.pointer = {100, 700};
        world.anchor = c.head;
        SpeechOptions options = c.loss ? SpeechOptions::lossNotice() : world.anchored();
        options.anchor = [&world] { return world.anchor; };
        world.say("설정을 저장할 수 없어요", options);
        ASSERT_TRUE(world.bubble.showing()) << c.name;
        for (const double bob : {0.0, 3.0, -3.0}) {
            world.anchor = desktop::Point{c.head.x, c.head.y + bob};
            world.wait(0.1);
            const desktop::Rect frame = world.frame();
            // Its tail's tip 4 under the head, as at its place.
            const bool overHead = frame.x <= c.head.x && c.head.x <= frame.maxX() && std::abs(frame.y - (c.head.y + bob - 4)) < 1;
            EXPECT_EQ(overHead, c.overHead) << c.name << ", head at " << c.head.y + bob << ": " << frame.x << "," << frame.y;
            if (!c.loss) {
                EXPECT_FALSE(overlaps(frame, dashboard)) << c.name;
            }
        }
    }
}

TEST(SpeechBubbleWindow, APoseCardShowsTheCharactersPictureUnderTheWords) {
    SpeechOptions cheering;
    cheering.card = PoseCard::cheer;
    World without;
    without.say("잘했어", cheering);
    World with;
    with.art = PoseCardPicture{*tessel::RGBAImage::blank(68, 40), false};
    with.say("잘했어", cheering);
    EXPECT_EQ(with.cardsDrawn, std::vector<PoseCard>{PoseCard::cheer});
    EXPECT_GT(with.frame().height, without.frame().height + 90) << "the 96-point card sits under the words";

    World plain;
    plain.art = with.art;
    plain.say("안녕");
    EXPECT_TRUE(plain.cardsDrawn.empty()) << "a line without a card draws none";
}

TEST(SpeechBubbleWindow, GoesAfterItsTimeWhichStandsStillWhileThePointerRestsOnIt) {
    World world;
    SpeechOptions three;
    three.seconds = 3;
    world.say("잠깐", three);
    world.wait(2.9);
    EXPECT_TRUE(world.bubble.showing());
    world.wait(0.1);
    EXPECT_FALSE(world.bubble.showing());
    EXPECT_TRUE(world.center.current()) << "the line itself stays current";

    struct Case {
        double before;  // seconds shown before the pointer comes onto it (of 6)
        double after;   // seconds it stays once the pointer leaves
    };
    for (const Case c : {Case{2, 4}, Case{5.5, 1.5}}) {
        SCOPED_TRACE(c.before);
        World shown;
        shown.say("다음 말");  // 6 s by the duration rule
        auto* window = shown.bubble.window();
        shown.wait(c.before);
        window->onHover(true);
        shown.wait(10);
        EXPECT_TRUE(shown.bubble.showing());
        window->onHover(false);
        shown.wait(c.after - 0.1);
        EXPECT_TRUE(shown.bubble.showing());
        shown.wait(0.1);
        EXPECT_FALSE(shown.bubble.showing());
    }
}

TEST(SpeechBubbleWindow, AClickRunsTheTapOrTakesTheLineDown) {
    World world;
    int taps = 0;
    SpeechOptions tapped;
    tapped.tap = [&] { ++taps; };
    world.say("눌러 봐", tapped);
    auto* window = world.bubble.window();
    window->onClick();
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(world.bubble.showing());

    world.say("그냥 말");
    window->onClick();
    EXPECT_FALSE(world.center.current());
    EXPECT_FALSE(world.bubble.showing());
}
