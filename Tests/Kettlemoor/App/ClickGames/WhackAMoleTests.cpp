/*
 * Tests the timing, placing and scoring of a 30-second game in which characters pop up and are
 * pressed for points. The first tests call the rules and the score directly with fixed numbers.
 * The rest start a real game through ClickGames on a hand-driven queue, so time passes when a test
 * advances it, and spoken lines, cheers and requested looks land in lists on the fixture. A test
 * must start the game before touching it, because the accessors reach into the current one.
 * Positions come from a fixed cycle of rolls, which makes runs repeatable.
 */
#include "Kettlemoor/App/ClickGames/WhackAMole.hpp"

#include <QAction>

#include <gtest/gtest.h>

#include "Kettlemoor/App/ClickGames/ClickGames.hpp"
#include "Kettlemoor/App/Kit/FriendMenu.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/QtTestApp.hpp"

using namespace kettlemoor;
using MouseType = HotspotPanel::MouseEvent::Type;

namespace {

// The position is shared, so copies of the returned function continue one sequence instead of each
// starting over. The list must not be empty, as the index is taken modulo its size.
std::function<double()> cycling(std::vector<double> values) {
    auto state = std::make_shared<std::pair<std::vector<double>, std::size_t>>(std::move(values), 0);
    return [state] { return state->first[state->second++ % state->first.size()]; };
}

}  // namespace

TEST(MoleRules, TheGameSpeedsUpOverItsThirtySeconds) {
    struct Case { double t; int upLimit; double stay, next; };
    // Both times fall linearly until 30 s and then hold, so 45 s equals 30 s. At 10 s, stay is 1.4
    // - 0.65 / 3, about 1.18, and the next pop comes after 0.75. The limit steps up exactly at 10
    // and 20.
    const Case cases[] = {
        {0, 0, 1.4, 0.9},      {9.99, 0, 1.4 - 0.65 * 9.99 / 30, 0.9 - 0.45 * 9.99 / 30},
        {10, 1, 1.4 - 0.65 / 3, 0.9 - 0.15}, {19.9, 1, 1.4 - 0.65 * 19.9 / 30, 0.9 - 0.45 * 19.9 / 30},
        {20, 2, 1.4 - 0.65 * 2 / 3, 0.6},    {30, 2, 0.75, 0.45}, {45, 2, 0.75, 0.45},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MoleRules::upLimit(c.t), c.upLimit) << "t " << c.t;
        EXPECT_DOUBLE_EQ(MoleRules::stay(c.t), c.stay) << "t " << c.t;
        EXPECT_DOUBLE_EQ(MoleRules::nextSpawn(c.t), c.next) << "t " << c.t;
    }
}

TEST(MoleRules, SecondsLeftRoundUpAndNeverGoBelowZero) {
    struct Case { double now; std::int64_t left; };
    // At 100.2 there are 29.8 s left, shown as 30; half a second shows as 1, so 0 appears only
    // once the time is up.
    const Case cases[] = {{100, 30}, {100.2, 30}, {129.5, 1}, {130, 0}, {131.7, 0}};
    for (const auto& c : cases) EXPECT_EQ(MoleRules::secondsLeft(100, c.now), c.left) << "now " << c.now;
}

TEST(MoleRules, APopKeepsOnePointThreeWidthsFromEveryCharacterOnScreen) {
    // The floor 0...1000 and w 100 give x = 50 + 900 r.
    struct Case { const char* name; std::vector<double> taken; std::vector<double> rolls; std::optional<double> x; };
    // The gap is 1.3 x 100 = 130 between centres. With 500 taken, rolls 0.5 and 0.6 give 500 and
    // 590, both too near, and 0.7 gives 680. In the crowded case the eight tries run from 140 to
    // 770 in steps of 90, and each lands less than 130 from a taken spot.
    const Case cases[] = {
        {"nothing up", {}, {0.5}, 500},
        {"too close to one up, then far enough", {500}, {0.5, 0.6, 0.7}, 50 + 900 * 0.7},
        {"exactly 1.3 widths is far enough", {370}, {0.5}, 500},
        {"eight tries and no room", {100, 330, 560, 790}, {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.0}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MoleRules::place(0, 1000, 100, c.taken, cycling(c.rolls)), c.x) << c.name;
    }
    EXPECT_EQ(MoleRules::place(0, 99, 100, {}, cycling({0.5})), std::nullopt);
}

TEST(MoleRules, TheMeadowsCharactersPopWhileItIsOn) {
    MeadowPrefs eight;
    eight.on = true;
    eight.slots.clear();
    for (int i = 0; i < 8; ++i) {
        HangSlot slot;
        slot.character = "c" + std::to_string(i);
        eight.slots.push_back(slot);
    }
    using Ids = std::vector<std::optional<std::string>>;
    struct Case { const char* name; bool on; std::int64_t count; std::size_t slots; Ids ids; };
    // The count is held to 1 to 6 and then cut to the slots there are. With the meadow off one
    // entry without an id remains, which differs from the empty list given when the meadow is on
    // without slots.
    const Case cases[] = {
        {"meadow off", false, 4, 8, {std::nullopt}},
        {"count 9 keeps six", true, 9, 8, {"c0", "c1", "c2", "c3", "c4", "c5"}},
        {"count 0 keeps one", true, 0, 8, {"c0"}},
        {"fewer slots than the count", true, 4, 2, {"c0", "c1"}},
        {"no slots: nobody", true, 4, 0, {}},
    };
    for (const auto& c : cases) {
        MeadowPrefs prefs = eight;
        prefs.on = c.on;
        prefs.count = c.count;
        prefs.slots.resize(c.slots);
        EXPECT_EQ(MoleRules::characters(prefs), c.ids) << c.name;
    }
}

TEST(MoleScore, TheStoredBestAndTheLines) {
    struct Case { std::optional<platform::SettingsValue> stored; std::int64_t best; };
    // A value of another type reads as 0 rather than being converted: neither the text 12 nor the
    // double 3.0 counts. A negative best is also raised to 0.
    const Case cases[] = {{std::nullopt, 0}, {std::int64_t{7}, 7}, {std::int64_t{-5}, 0}, {std::string("12"), 0}, {3.0, 0}};
    for (const auto& c : cases) {
        platform::MemorySettingsStore store;
        if (c.stored) store.set("games.moleBest", *c.stored);
        EXPECT_EQ(MoleScore::storedBest(store), c.best);
    }
    const MoleScore score{4, 9};
    EXPECT_EQ(score.boardLine(17), "두더지잡기 4점 · 최고 9점 · 17초 · 누르면 그만");
    EXPECT_EQ(score.boardLine(std::nullopt), "두더지잡기 4점 · 최고 9점");
    EXPECT_EQ(score.endLine(false), "끝! 4점이에요. 최고 기록은 9점");
    EXPECT_EQ(score.endLine(true), "끝! 4점, 최고 기록이에요!");
}

namespace {

// Builds the game on fakes. The game's store is apart from the one behind the meadow, so a best
// score can be checked without meadow settings in it.
struct MoleDesk : ::testing::Test {
    platform::ManualQueue queue;
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    std::unique_ptr<MeadowStore> meadow;
    std::vector<std::string> lines;
    std::vector<PoseCard> cheers;
    std::vector<std::pair<std::optional<std::string>, double>> looks;  // asked for
    bool lent = false;
    desktop::ScreenSpace screens{{{{0, 0, 1440, 900}, {0, 25, 1440, 800}, 2}}};
    std::unique_ptr<ClickGames> games;

    void SetUp() override {
        qtTestApp();
        // The menu services are shared beyond one test, so they are replaced here and cleared
        // again in TearDown; otherwise they would keep a pointer to this fixture's queue.
        FriendMenu::services() = {};
        FriendMenu::services().queue = &queue;
        meadow = std::make_unique<MeadowStore>(std::make_shared<platform::MemorySettingsStore>());
        ClickGames::Environment env;
        env.make = [this](ClickGames::Kind, const GameDesk& d) -> std::unique_ptr<ClickGame> {
            return std::make_unique<MoleGame>(d, store, *meadow);
        };
        env.popMenu = [](const std::vector<QAction*>& items, desktop::Point) {
            for (QAction* item : items) delete item;
        };
        GameDesk& d = env.desk;
        d.queue = &queue;
        d.pointer = [] { return desktop::Point{700, 500}; };
        d.screens = [this] { return screens; };
        d.reduceMotion = [] { return true; };
        d.random = cycling({0.12, 0.77, 0.43, 0.91, 0.28, 0.64, 0.05, 0.86, 0.37, 0.59, 0.2});
        d.say = [this](const std::string& text, std::optional<desktop::Point>) { lines.push_back(text); };
        d.celebrate = [this](PoseCard card) { cheers.push_back(card); };
        d.lendBuddy = [this] {
            lent = true;
            return std::optional<desktop::Rect>();
        };
        d.giveBackBuddy = [](desktop::Point) {};
        d.buddyPixelSize = [] { return 2.0; };
        // Frames of 34 x 20 art pixels.
        d.look = [this](const std::optional<std::string>& character, double size) {
            looks.emplace_back(character, size);
            Look look;
            look.size = {34 * size, 20 * size};
            return look;
        };
        games = std::make_unique<ClickGames>(std::move(env));
    }
    void TearDown() override {
        // The games go first, while the queue and the meadow they were built with still exist.
        games.reset();
        FriendMenu::services() = {};
    }

    MoleGame& game() { return *dynamic_cast<MoleGame*>(games->game()); }
    bool running() const { return games->playing.get() == ClickGames::Kind::mole; }
    void wait(double seconds) { queue.advance(std::chrono::duration<double>(seconds)); }
    HotspotPanel::MouseEvent press() const { return {MouseType::leftDown, {0, 0}, queue.clock().uptime(), false}; }
    long up() { return std::count_if(game().moles().begin(), game().moles().end(), [](auto& m) { return !m->bonked; }); }
    // Plays the 30 seconds in steps of 50 ms, hitting each new character until `hits` are scored.
    void play(int hits) {
        // 700 steps of 50 ms are 35 s, enough to pass the 30 s and still stop if the game does not
        // end.
        for (int step = 0; step < 700 && running() && !game().over(); ++step) {
            // Walks a copy, since a press acts on the game that owns the list.
            for (const auto& mole : std::vector(game().moles())) {
                if (!mole->bonked && game().score().score < hits) game().mouse(press(), mole);
            }
            wait(0.05);
        }
    }
};

}  // namespace

// The first look is asked for at size 1 to learn the frame height of 20, the second at the fitted
// size: 5 x 34 by 5 x 20 gives 170 by 100.
TEST_F(MoleDesk, CharactersAreFittedToATenthOfTheScreenAndTheBuddyStaysPut) {
    games->start(ClickGames::Kind::mole);
    // 900 / 10 / 20 = 4.5, rounded half away from zero.
    EXPECT_EQ(looks, (decltype(looks){{std::nullopt, 1}, {std::nullopt, 5}}));
    ASSERT_EQ(game().looks().size(), 1u);
    EXPECT_EQ(game().looks()[0].size, (desktop::Size{170, 100}));
    // The visible area is given from the top of the screen and the floor from the bottom: 900 -
    // (25 + 800) = 75. Likewise the visible top is 900 - 25 = 875, and the board's y lies 40 below
    // it.
    EXPECT_EQ(game().floor(), (desktop::Rect{0, 75, 1440, 0}));
    EXPECT_FALSE(lent);
    EXPECT_EQ(lines, (std::vector<std::string>{"두더지잡기! 30초 동안 튀어나오는 친구를 콕 눌러요"}));
    EXPECT_EQ(game().boardText(), "두더지잡기 0점 · 최고 0점 · 30초 · 누르면 그만");
    const desktop::Rect board = game().board().frame();
    EXPECT_EQ(board.y, 875 - 40);
    EXPECT_EQ(board.height, 28);
    EXPECT_DOUBLE_EQ(board.midX(), 720);
    EXPECT_TRUE(game().board().visible());
}

// At most one up in the first ten seconds, two in the next, three in the last; never closer than
// 1.3 widths, hit ones included.
TEST_F(MoleDesk, MorePopAtOnceAsTimeGoesOnNeverCloseTogether) {
    const double started = queue.clock().uptime();
    games->start(ClickGames::Kind::mole);
    wait(0.5);
    EXPECT_TRUE(game().moles().empty());
    wait(0.5);
    EXPECT_EQ(game().moles().size(), 1u);
    long most[3] = {0, 0, 0};
    while (!game().over()) {
        const double t = queue.clock().uptime() - started;
        // The min keeps a reading at 30 s in the last slot instead of past the end of the array.
        long& tenSeconds = most[std::min(static_cast<int>(t / 10), 2)];
        tenSeconds = std::max(tenSeconds, up());
        const auto& moles = game().moles();
        for (std::size_t i = 0; i < moles.size(); ++i) {
            for (std::size_t j = i + 1; j < moles.size(); ++j) {
                ASSERT_GE(std::fabs(moles[i]->x - moles[j]->x), 1.3 * 170) << "t " << t;
            }
        }
        wait(0.05);
    }
    EXPECT_EQ(most[0], 1);
    EXPECT_EQ(most[1], 2);
    EXPECT_EQ(most[2], 3);
}

TEST_F(MoleDesk, AHitCountsOnceShowsItAndSinksAfterAWhile) {
    games->start(ClickGames::Kind::mole);
    wait(1);
    ASSERT_EQ(game().moles().size(), 1u);
    // Held as a shared pointer, so the character can still be examined after the game drops it
    // from its list.
    const auto mole = game().moles()[0];
    game().mouse({MouseType::rightDown, {0, 0}, 0, false}, mole);  // opens the menu only
    EXPECT_FALSE(mole->bonked);
    game().mouse(press(), mole);
    game().mouse(press(), mole);
    EXPECT_TRUE(mole->bonked);
    EXPECT_EQ(game().score().score, 1);
    EXPECT_EQ(game().boardText(), "두더지잡기 1점 · 최고 0점 · 29초 · 누르면 그만");
    EXPECT_EQ(mole->piece->marks().marks().size(), 1u);
    wait(0.75);
    EXPECT_EQ(game().moles()[0], mole);  // sinking
    wait(0.1);
    EXPECT_TRUE(std::find(game().moles().begin(), game().moles().end(), mole) == game().moles().end());
    EXPECT_FALSE(mole->piece->visible());
}

TEST_F(MoleDesk, AMissedCharacterSinksByItself) {
    games->start(ClickGames::Kind::mole);
    wait(1);
    ASSERT_EQ(game().moles().size(), 1u);
    const auto mole = game().moles()[0];
    wait(MoleRules::stay(1) + 0.21);  // up for 1.378 s, then 0.2 s going down
    EXPECT_TRUE(std::find(game().moles().begin(), game().moles().end(), mole) == game().moles().end());
    EXPECT_EQ(game().score().score, 0);
}

TEST_F(MoleDesk, AFullGameStoresOnlyABeatenBestAndCheersForIt) {
    struct Case { int hits; std::string line; std::int64_t stored; bool cheer; };
    // Equalling the stored 12 is not a new best: nothing is cheered and 12 stays. 13 beats it, is
    // stored and is cheered once.
    const Case cases[] = {
        {12, "끝! 12점이에요. 최고 기록은 12점", 12, false},
        {13, "끝! 13점, 최고 기록이에요!", 13, true},
    };
    for (const auto& c : cases) {
        store->set("games.moleBest", std::int64_t{12});
        lines.clear();
        cheers.clear();
        games->start(ClickGames::Kind::mole);
        play(c.hits);
        ASSERT_TRUE(game().over()) << c.hits;
        EXPECT_EQ(game().score().score, c.hits);
        EXPECT_EQ(lines.back(), c.line);
        EXPECT_EQ(store->integer("games.moleBest"), c.stored);
        EXPECT_EQ(cheers.size(), c.cheer ? 1u : 0u) << c.hits;
        EXPECT_EQ(game().boardText(), "두더지잡기 " + std::to_string(c.hits) + "점 · 최고 " + std::to_string(c.stored) + "점");
        EXPECT_TRUE(game().moles().empty());
        // A new character outside the list has not been hit yet, so the unchanged score shows that
        // the end of the game blocks the press.
        game().mouse(press(), std::make_shared<MoleGame::Mole>());  // after the 30 s nothing counts
        EXPECT_EQ(game().score().score, c.hits);
        wait(3.5);
        EXPECT_TRUE(running()) << c.hits;  // the final board stays 4 s
        wait(0.5);
        EXPECT_FALSE(running()) << c.hits;
    }
}

TEST_F(MoleDesk, ClickingTheBoardEndsTheGameWithoutAWordOrAStoredBest) {
    games->start(ClickGames::Kind::mole);
    wait(1);
    game().mouse(press(), game().moles()[0]);
    game().board().panel().onMouse(press());
    queue.runPending();
    EXPECT_FALSE(running());
    // The one point would beat an empty best, so its absence shows that stopping early stores
    // nothing.
    EXPECT_FALSE(store->has("games.moleBest"));
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(MoleDesk, WithoutAScreenTheGameEndsAtOnceWithoutALine) {
    screens = desktop::ScreenSpace();
    games->start(ClickGames::Kind::mole);
    EXPECT_FALSE(running());
    EXPECT_TRUE(lines.empty());
}
