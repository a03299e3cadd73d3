/*
 * Checks the play card in two ways: by calling its static helpers on plain values, and by pressing
 * controls on a Page and reading back the store, the labels and the game log. Tests that look at
 * the drawn page set playOnly first, so the play card stands alone and a label can't come from
 * another card. A stored second player that is not on offer is displayed as the first choice, but
 * the stored id is left as it was.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/UI/DesktopSettings/Cards/PlayCard.hpp"
#include "PageFixture.hpp"

using namespace kettlemoor;
using desktopsettings::Page;
using Kind = ClickGames::Kind;

TEST(PlayCard, ShowsTheStoredSecondPlayerOnlyWhileItIsAChoice) {
    const std::vector<P2Choice> choices{{"", "1P와 같은 캐릭터"}, {"dog:shiba", "시바"}, {"cat:nabi", "나비"}};
    struct Case {
        std::vector<P2Choice> choices;
        std::string stored, shown;
    };
    // Ids must match exactly: "nabi" lacks its prefix and "Cat:nabi" differs in case, so both fall
    // back to the first choice's id. An empty list gives the same fallback.
    const Case cases[] = {
        {choices, "cat:nabi", "cat:nabi"}, {choices, "cat:gone", ""}, {choices, "", ""},
        {choices, "nabi", ""},             {choices, "Cat:nabi", ""}, {{}, "dog:shiba", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(PlayCard::shownP2(c.choices, c.stored), c.shown) << "stored " << c.stored;
}

TEST(PlayCard, AnUnknownSecondPlayerShowsTheFirstChoiceAndStaysStored) {
    Page page;
    page.view.playOnly = true;
    page.store->set(PlayMode::p2CharacterKey, std::string("custom:removed"));
    page.host.rebuild();
    std::string shown;
    for (const auto& item : page.host.accessibleItems()) {
        if (item.info.label == "2P 캐릭터") shown = item.info.value;
    }
    EXPECT_EQ(shown, "1P와 같은 캐릭터");
    EXPECT_TRUE(page.shows("play.thumbnail"));
    // Drawing must not rewrite the setting, so the pick takes effect again if that character is
    // offered once more.
    EXPECT_EQ(page.store->string(PlayMode::p2CharacterKey), "custom:removed");
}

TEST(PlayCard, PickingASecondPlayerWritesItsId) {
    Page page;
    PlayCard card(page.view.kit(), {page.store, page.p2, page.play, page.stars, page.games, {}});
    const auto choices = page.p2.choices();
    // Stops the test here when there is no second entry, since choices[1] is read next.
    ASSERT_GT(choices.size(), 1u);
    card.pickP2(choices[1].id);
    EXPECT_EQ(page.store->string(PlayMode::p2CharacterKey), choices[1].id);
}

TEST(PlayCard, EachClickGameButtonStopsItsOwnGameAndStartsAnyOther) {
    struct Case {
        std::optional<Kind> playing;
        std::array<const char*, 3> labels;
    };
    const Case cases[] = {
        {std::nullopt, {"숨바꼭질", "공놀이", "두더지잡기"}},
        {Kind::ball, {"숨바꼭질", "그만하기", "두더지잡기"}},
        {Kind::hide, {"그만하기", "공놀이", "두더지잡기"}},
    };
    // Label i belongs to kinds[i], so the order hide, ball, mole is checked too. With the ball
    // game playing, button 1 alone reads as the stop button.
    for (const auto& c : cases) {
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(PlayCard::clickLabel(ClickGames::kinds[i], c.playing), c.labels[i]) << "button " << i;
        }
    }

    Page page;
    page.view.playOnly = true;
    page.games.start(Kind::ball);
    EXPECT_TRUE(page.says("그만하기"));
    // The id ends in the index into kinds, so 2 is the mole game. The log must show the ball game
    // stopping before the mole game starts.
    ASSERT_TRUE(page.press("play.click.2"));
    EXPECT_EQ(page.games.playing.get(), Kind::mole);
    EXPECT_EQ(page.gameLog, (std::vector<std::string>{"start 공놀이", "stop 공놀이", "start 두더지잡기"}));
    // The same button now belongs to the running game, so this press stops it and leaves nothing
    // playing.
    ASSERT_TRUE(page.press("play.click.2"));
    EXPECT_EQ(page.games.playing.get(), std::nullopt);
    EXPECT_FALSE(page.says("그만하기"));
}

TEST(PlayCard, TheBestScoreShowsOnceThereIsOneAndFollowsItsKey) {
    EXPECT_EQ(PlayCard::bestScore(0), std::nullopt);
    EXPECT_EQ(PlayCard::bestScore(-3), std::nullopt);
    EXPECT_EQ(PlayCard::bestScore(1), "최고 기록 1개");

    Page page;
    page.view.playOnly = true;
    int redraws = 0;
    auto watch = page.view.changed.connect([&] { ++redraws; });
    EXPECT_FALSE(page.shows("play.best"));
    page.store->set(PlayCard::bestStarsKey, std::int64_t{12});  // the star game writes it
    // Writing the key must be enough to cause a redraw. The exact number of redraws is left open.
    EXPECT_GE(redraws, 1);
    EXPECT_TRUE(page.says("최고 기록 12개"));
}

TEST(PlayCard, TheTwoPlayerAndReminderSwitchesOnlyWriteTheirKeys) {
    Page page;
    page.view.playOnly = true;
    ASSERT_TRUE(page.press("play.twoPlayer"));
    EXPECT_EQ(page.store->boolean(PlayMode::twoPlayerKey), true);
    ASSERT_TRUE(page.press("play.nudge"));
    EXPECT_EQ(page.store->boolean(PlayCard::lunchNudgeKey), true);
    // Switching two-player mode on stores a preference and does not begin a play session.
    EXPECT_FALSE(page.play.isPlaying());
}
