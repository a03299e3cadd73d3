#include <gtest/gtest.h>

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
    SpeechBubbleWindow bubble;

    World()
        : bubble((qtTestApp(), center), queue,
                 {[] { return std::vector<desktop::Screen>{{{0, 0, 1280, 800}, {0, 0, 1280, 770}, 1}}; },
                  [] { return desktop::Point{100, 100}; }, [this] { return icon; },
                  [this](PoseCard card) {
                      cardsDrawn.push_back(card);
                      return art;
                  },
                  [this]() -> SpeechAnchor {
                      if (!speakerHead) return {};
                      return [this] { return speakerHead; };
                  }}) {}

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
        {"neither: above the pointer", std::nullopt, std::nullopt, 100, 96, false},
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

TEST(SpeechBubbleWindow, TheTailTurnsWhenTheAnchorGoesAndComesBack) {
    World world;
    world.anchor = desktop::Point{640, 300};
    world.say("안녕", world.anchored());
    EXPECT_FALSE(world.bubble.tailUp());
    world.anchor.reset();  // the character went away: the bubble goes above the pointer
    world.wait(0.1);
    EXPECT_FALSE(world.bubble.tailUp());
    EXPECT_DOUBLE_EQ(world.frame().midX(), 100);
    world.icon = desktop::Rect{900, 770, 20, 20};
    world.wait(0.1);
    EXPECT_TRUE(world.bubble.tailUp()) << "under the icon, pointing up at it";
    world.anchor = desktop::Point{500, 200};
    world.wait(0.1);
    EXPECT_FALSE(world.bubble.tailUp());
    EXPECT_DOUBLE_EQ(world.frame().y, 196);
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

TEST(SpeechBubbleWindow, GoesAfterItsTimeUnlessThePointerRestsOnIt) {
    World world;
    SpeechOptions three;
    three.seconds = 3;
    world.say("잠깐", three);
    world.wait(2.9);
    EXPECT_TRUE(world.bubble.showing());
    world.wait(0.1);
    EXPECT_FALSE(world.bubble.showing());
    EXPECT_TRUE(world.center.current()) << "the line itself stays current";

    world.say("다음 말");  // 6 s by the duration rule
    auto* window = world.bubble.window();
    window->onHover(true);
    world.wait(10);
    EXPECT_TRUE(world.bubble.showing());
    window->onHover(false);
    world.wait(1.4);
    EXPECT_TRUE(world.bubble.showing());
    world.wait(0.1);
    EXPECT_FALSE(world.bubble.showing());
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
