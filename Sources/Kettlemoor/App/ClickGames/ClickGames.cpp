/*
 * Starts and ends the click games so that at most one is held, and supplies the desktop services
 * they run on. start() ends the present game, binds the end and menu hooks into a copy of the
 * desk, has env_.make build the game and connects the ending signals before the game begins. The
 * menu entries, a game's own request to end and those signals all lead to stop(). shared() wires
 * this to the real desktop.
 */
#include "Kettlemoor/App/ClickGames/ClickGames.hpp"

#include <chrono>
#include <random>

#include <QAction>
#include <QPoint>

#include "Desktop/Pointer.hpp"
#include "Desktop/Screens.hpp"
#include "Desktop/SessionWatcher.hpp"
#include "Kettlemoor/App/Buddy/CursorBuddy.hpp"
#include "Kettlemoor/Sprite/Looks/DesktopKit.hpp"
#include "Kettlemoor/App/Rug/DesktopRug.hpp"
#include "Kettlemoor/App/Kit/FriendMenu.hpp"
#include "Kettlemoor/App/Play/PlayMode.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/Assistant/Chat/AssistantModel.hpp"
#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Looks/MotionStore.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

std::string ClickGames::title(Kind kind) {
    switch (kind) {
        case Kind::hide: return tessel::L("숨바꼭질");
        case Kind::ball: return tessel::L("공놀이");
        case Kind::mole: return tessel::L("두더지잡기");
    }
    // Reached only by a value outside the enumerators.
    return {};
}

ClickGames::ClickGames(Environment environment) : env_(std::move(environment)) {}

ClickGames::~ClickGames() {
    // The signals are cut first, so none can call stop() while the members are being torn down.
    // playing is left as it is, so nothing is announced from here.
    bag_.clear();
    if (auto game = std::move(game_)) game->stop();
}

// A table inside the function exists from the first call on, whatever order static objects are set
// up in, so a game can register at any time.
std::map<ClickGames::Kind, ClickGames::Maker>& ClickGames::makers() {
    static std::map<Kind, Maker> table;
    return table;
}

// The running game and play mode end before the new game is made, so they are over even when make
// returns null and nothing starts.
void ClickGames::start(Kind kind) {
    stop();
    if (env_.endPlayMode) env_.endPlayMode();

    // A copy, so the hooks bound below leave env_.desk untouched. They hold this switchboard,
    // which therefore has to outlive the game.
    GameDesk desk = env_.desk;
    desk.end = [this] { stop(); };
    desk.menu = [this](desktop::Point at) { menu(at); };
    auto game = env_.make ? env_.make(kind, desk) : nullptr;
    if (!game) return;

    // Announced before game_ is filled, so a listener that asks game() at this moment still gets
    // null.
    playing.set(kind);
    game_ = std::move(game);
    for (platform::Signal<>* signal : env_.endSignals) {
        if (signal) bag_.push_back(signal->connect([this] { stop(); }));
    }
    game_->start();
}

void ClickGames::stop() {
    if (!game_) return;
    // Taken out first, so a stop() from inside the game's stop() or a late timer finds nothing.
    auto game = std::move(game_);
    // Listeners already see that no game runs, and the signals are cut, by the time the game
    // clears its pieces away.
    playing.set(std::nullopt);
    bag_.clear();
    game->stop();
}

std::vector<QAction*> ClickGames::menuItems(ClickGames& games) {
    std::vector<QAction*> items;
    for (Kind kind : kinds) {
        items.push_back(FriendMenu::item(title(kind), games.playing.get() == kind, [&games, kind] {
            // Compared again when the item is chosen, because the game may have ended or changed
            // since the menu was built. The check mark shows the state at building time. The item
            // refers to games, which must outlive it.
            if (games.playing.get() == kind) {
                games.stop();
            } else {
                games.start(kind);
            }
        }));
    }
    return items;
}

void ClickGames::menu(desktop::Point at) {
    if (!env_.popMenu) return;
    env_.popMenu({FriendMenu::item(tessel::L("그만하기"), false, [this] { stop(); })}, at);
}

void ClickGames::say(const std::string& text, std::optional<desktop::Point> at) {
    // Built for each line, so a changed character or setting is heard from the next line on.
    const auto persona = AssistantModel::persona(AppSettings::shared(), AssistantSettings::shared());
    SpeechOptions options;
    options.aloud = true;
    options.repeats = true;
    options.asked = true;
    // The point is captured by value: the bubble stays where the line was said, even if the ball
    // moves on.
    if (at) options.anchor = [point = *at]() -> std::optional<desktop::Point> { return point; };
    SpeechBubbleCenter::shared().say(persona.dress(text, true, std::chrono::system_clock::now()), "system",
                                     std::move(options));
}

GameDesk ClickGames::systemDesk() {
    GameDesk desk;
    desk.queue = &platform::MainQueue::shared();
    desk.pointer = [] { return desktop::Pointer::location(); };
    desk.screens = [] { return desktop::Screens::shared().space(); };
    desk.reduceMotion = [] { return DesktopKit::reduceMotion(); };
    // The engine is shared because a desk is copied for each game. All copies draw from one
    // sequence; an engine held by value would be copied with its state and repeat the same
    // numbers.
    desk.random = [engine = std::make_shared<std::mt19937_64>(std::random_device{}())] {
        return std::uniform_real_distribution<double>(0, 1)(*engine);
    };
    desk.say = say;
    desk.celebrate = [](PoseCard card) { DesktopKit::celebrate().emit(card); };
    desk.lendBuddy = [] { return CursorBuddy::shared().lendForPlay(); };
    desk.giveBackBuddy = [](desktop::Point feet) { CursorBuddy::shared().giveBackFromPlay(feet); };
    desk.buddyPixelSize = [] { return pixelSize(MotionStore::shared().buddySize.get()); };
    desk.look = [](const std::optional<std::string>& character, double size) { return Look(character, size); };
    desk.rugFootprint = [] { return DesktopRug::shared().footprint(); };
    return desk;
}

ClickGames& ClickGames::shared() {
    // Never deleted, so the destructor does not run at exit, when other shared objects may already
    // be gone.
    static ClickGames* games = [] {
        // The desktop's sleep and session notices, for the life of the program.
        static auto* session = new desktop::SessionWatcher();
        Environment env;
        env.make = [](Kind kind, const GameDesk& desk) -> std::unique_ptr<ClickGame> {
            // Looked up at each start, so a maker registered later still counts. A missing or
            // empty maker gives null, and start() then does nothing more.
            const auto found = makers().find(kind);
            return found != makers().end() && found->second ? found->second(desk) : nullptr;
        };
        env.endPlayMode = [] { PlayMode::shared().end(true); };
        env.popMenu = [](const std::vector<QAction*>& items, desktop::Point at) {
            // Menus are placed in Qt's desktop coordinates, while the games use global points with
            // y up.
            const desktop::Point local = desktop::Screens::shared().space().toDesktop(at);
            FriendMenu::pop(items, QPoint(static_cast<int>(local.x), static_cast<int>(local.y)));
        };
        env.desk = systemDesk();
        env.endSignals = {&session->screensDidSleep, &session->sessionDidResignActive,
                          &desktop::Screens::shared().changed};
        return new ClickGames(std::move(env));
    }();
    return *games;
}

}  // namespace kettlemoor
