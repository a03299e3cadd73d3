/*
 * Tests the switchboard that owns the one running game, using fake games that write their start,
 * stop and destruction to a shared log. Starting a game ends play mode and any earlier game first;
 * a stop can come from the menu, from one of three platform signals or from the game itself
 * through its desk. Menu choices take effect through the manual queue, so a test has to run the
 * queue before it looks at the result. The order of the log entries is what most checks compare.
 */
#include "Kettlemoor/App/ClickGames/ClickGames.hpp"

#include <QAction>

#include <gtest/gtest.h>

#include "Kettlemoor/App/ClickGames/GamePiece.hpp"
#include "Kettlemoor/App/Kit/FriendMenu.hpp"
#include "Platform/ManualQueue.hpp"
#include "Support/QtTestApp.hpp"

using namespace kettlemoor;
using Kind = ClickGames::Kind;

namespace {

// A game that writes what happens to it into the fixture's log.
class FakeGame final : public ClickGame {
public:
    FakeGame(std::string name, std::vector<std::string>& log, GameDesk desk, bool endsInStop)
        : name_(std::move(name)), log_(log), desk_(std::move(desk)), endsInStop_(endsInStop) {}
    // The destructor logs too, so that a test can tell a game that was stopped from one that was
    // also released. The log is held by reference and must outlive the game.
    ~FakeGame() override { log_.push_back(name_ + " gone"); }
    void start() override { log_.push_back(name_ + " start"); }
    void stop() override {
        log_.push_back(name_ + " stop");
        if (endsInStop_) desk_.end();  // a late end from inside stop() must do nothing
    }
    const GameDesk& desk() const { return desk_; }

private:
    std::string name_;
    std::vector<std::string>& log_;
    GameDesk desk_;
    bool endsInStop_;
};

// `games` is declared last and so is destroyed first, while the log, the queue and the signals it
// refers to still exist. A game still running at the end of a test can therefore write its last
// entries.
struct Switchboard : ::testing::Test {
    platform::ManualQueue queue;
    platform::Signal<> screensSlept, sessionAway, screensChanged;
    std::vector<std::string> log;
    bool playMode = false;
    bool endsInStop = false;
    std::vector<QAction*> popped;  // the items of the last piece menu
    std::unique_ptr<ClickGames> games;

    void SetUp() override {
        qtTestApp();
        FriendMenu::services() = {};
        FriendMenu::services().queue = &queue;
        ClickGames::Environment env;
        // The flag `endsInStop` is read when a game is made, so a test has to set it before it
        // starts the game.
        env.make = [this](Kind kind, const GameDesk& desk) -> std::unique_ptr<ClickGame> {
            return std::make_unique<FakeGame>(ClickGames::title(kind), log, desk, endsInStop);
        };
        env.endPlayMode = [this] {
            // The hook is called on starts outside play mode as well; logging only when the mode
            // was on keeps those calls out of the expected logs.
            if (playMode) log.push_back("play mode ended");
            playMode = false;
        };
        env.popMenu = [this](const std::vector<QAction*>& items, desktop::Point) {
            popped = items;
        };
        env.desk.queue = &queue;
        env.endSignals = {&screensSlept, &sessionAway, &screensChanged};
        games = std::make_unique<ClickGames>(std::move(env));
    }
    // The services are global and point at this fixture's queue, which is about to go away.
    // Clearing them keeps that pointer from reaching the next test.
    void TearDown() override { FriendMenu::services() = {}; }

    // Titles and check marks of the three items as the menu shows them now.
    std::vector<std::string> shown() {
        std::vector<std::string> out;
        // The items are built anew for each call and belong to the caller, who deletes them. Check
        // marks are fixed when the items are built, so an older list would show an older state.
        for (QAction* a : ClickGames::menuItems(*games)) {
            out.push_back(a->text().toStdString() + (a->isChecked() ? " ✓" : ""));
            delete a;
        }
        return out;
    }
    void choose(Kind kind) {
        auto items = ClickGames::menuItems(*games);
        // The items stand in the order of the `Kind` values, which lets the kind serve as the
        // index.
        items[static_cast<std::size_t>(kind)]->trigger();
        // The items are deleted before the queue runs, so the work that a choice leaves in the
        // queue must not depend on its menu item still being there.
        for (QAction* a : items) delete a;
        queue.runPending();
    }
};

TEST_F(Switchboard, RunsOneGameAtATime) {
    games->start(Kind::hide);
    games->start(Kind::ball);
    EXPECT_EQ(games->playing.get(), Kind::ball);
    // The old game is stopped and destroyed before the new one starts, so the two never share the
    // screen.
    EXPECT_EQ(log, (std::vector<std::string>{"숨바꼭질 start", "숨바꼭질 stop", "숨바꼭질 gone", "공놀이 start"}));

    log.clear();
    games->stop();
    EXPECT_EQ(games->playing.get(), std::nullopt);
    EXPECT_EQ(games->game(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"공놀이 stop", "공놀이 gone"}));
}

TEST_F(Switchboard, StopWhileIdleChangesAndAnnouncesNothing) {
    int announced = 0;
    // Listening to `willChange` also catches an assignment of the same empty value, which a
    // comparison before and after would miss.
    auto watch = games->playing.willChange.connect([&] { ++announced; });
    games->stop();
    EXPECT_EQ(announced, 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(Switchboard, PlayingIsClearedBeforeTheGameStopsAndAnEndFromInsideStopIsIgnored) {
    endsInStop = true;
    games->start(Kind::mole);
    // Starts with a value, so that the check below fails if the change is never announced. The
    // watcher is connected after the start and hears only the change made by the stop.
    std::optional<Kind> seenAtStop = Kind::mole;
    auto watch = games->playing.didChange.connect([&] { seenAtStop = games->playing.get(); });
    games->stop();
    EXPECT_EQ(seenAtStop, std::nullopt);
    // The game calls `end` while it is being stopped. A second stop entry here would mean that the
    // call had run the stop again.
    EXPECT_EQ(log, (std::vector<std::string>{"두더지잡기 start", "두더지잡기 stop", "두더지잡기 gone"}));
}

TEST_F(Switchboard, StartingEndsPlayModeFirst) {
    playMode = true;
    games->start(Kind::ball);
    EXPECT_EQ(log, (std::vector<std::string>{"play mode ended", "공놀이 start"}));
}

TEST_F(Switchboard, AKindWithoutAGameStaysIdle) {
    // Only `make` is set, so the start also has to get along without the other hooks.
    ClickGames::Environment env;
    env.make = [](Kind, const GameDesk&) { return std::unique_ptr<ClickGame>(); };
    ClickGames none(std::move(env));
    none.start(Kind::hide);
    EXPECT_EQ(none.playing.get(), std::nullopt);
}

TEST_F(Switchboard, SleepSessionSwitchAndScreenChangeEndTheGameSilently) {
    // Each signal gets a pass of its own, and each pass starts a new game, so the switchboard must
    // connect again after having let go of all three.
    platform::Signal<>* ends[] = {&screensSlept, &sessionAway, &screensChanged};
    for (platform::Signal<>* end : ends) {
        log.clear();
        games->start(Kind::ball);
        end->emit();
        EXPECT_EQ(games->playing.get(), std::nullopt);
        EXPECT_EQ(log, (std::vector<std::string>{"공놀이 start", "공놀이 stop", "공놀이 gone"}));
        // The ended game hears nothing more, and an idle switchboard ignores the notices.
        log.clear();
        for (platform::Signal<>* again : ends) again->emit();
        EXPECT_TRUE(log.empty());
        // Connections last only as long as a game runs. A count above zero would show that one was
        // left behind when the game ended.
        EXPECT_EQ(screensSlept.connectionCount() + sessionAway.connectionCount() + screensChanged.connectionCount(), 0u);
    }
}

TEST_F(Switchboard, MenuItemsShowTheRunningGameAndToggleIt) {
    EXPECT_EQ(shown(), (std::vector<std::string>{"숨바꼭질", "공놀이", "두더지잡기"}));

    choose(Kind::hide);
    EXPECT_EQ(games->playing.get(), Kind::hide);
    EXPECT_EQ(shown(), (std::vector<std::string>{"숨바꼭질 ✓", "공놀이", "두더지잡기"}));

    choose(Kind::mole);  // another game's item replaces the running one
    EXPECT_EQ(shown(), (std::vector<std::string>{"숨바꼭질", "공놀이", "두더지잡기 ✓"}));

    choose(Kind::mole);  // the running game's item stops it
    EXPECT_EQ(games->playing.get(), std::nullopt);
    EXPECT_EQ(shown(), (std::vector<std::string>{"숨바꼭질", "공놀이", "두더지잡기"}));
}

TEST_F(Switchboard, MenuItemReadsThePlayingGameWhenChosen) {
    auto items = ClickGames::menuItems(*games);  // built while idle
    games->start(Kind::ball);
    // The items still carry the idle state from when they were built. Acting on that state would
    // start the ball game again instead of stopping it.
    items[1]->trigger();  // "공놀이", chosen after the game began: it now stops it
    queue.runPending();
    for (QAction* a : items) delete a;
    EXPECT_EQ(games->playing.get(), std::nullopt);
}

TEST_F(Switchboard, PieceMenuOffersStopFirstAndStopsTheGame) {
    games->start(Kind::ball);
    // The cast holds because the fixture's `make` builds nothing but `FakeGame`. The pointer is
    // dead once the stop has run, so it is used only before that.
    auto* game = static_cast<FakeGame*>(games->game());
    HotspotPanel::MouseEvent right{HotspotPanel::MouseEvent::Type::rightDown, {10, 10}, 0, false};
    HotspotPanel::MouseEvent controlClick{HotspotPanel::MouseEvent::Type::leftDown, {10, 10}, 0, true};
    HotspotPanel::MouseEvent plain{HotspotPanel::MouseEvent::Type::leftDown, {10, 10}, 0, false};
    // A plain left click returns false and opens nothing, which leaves it to the game as a move. A
    // right click and a control click both count as asking for the menu.
    EXPECT_FALSE(menuClick(plain, game->desk()));
    EXPECT_TRUE(popped.empty());
    EXPECT_TRUE(menuClick(controlClick, game->desk()));
    EXPECT_TRUE(menuClick(right, game->desk()));
    ASSERT_EQ(popped.size(), 1u);
    EXPECT_EQ(popped[0]->text().toStdString(), "그만하기");
    popped[0]->trigger();
    queue.runPending();
    delete popped[0];
    EXPECT_EQ(games->playing.get(), std::nullopt);
}

}  // namespace
