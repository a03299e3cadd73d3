#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/App/ClickGames/ClickGame.hpp"
#include "Kettlemoor/App/ClickGames/GameDesk.hpp"
#include "Platform/Published.hpp"
#include "Platform/Signal.hpp"

class QAction;

namespace kettlemoor {

// The switchboard of the click games: at most one runs. Starting one ends the running game and
// play mode; a screen sleep, a switch to another user session or a change of the screens ends
// the running game without a word. Main thread.
class ClickGames {
public:
    enum class Kind : std::uint8_t { hide, ball, mole };
    static constexpr std::array<Kind, 3> kinds{Kind::hide, Kind::ball, Kind::mole};
    // The localised title: "숨바꼭질", "공놀이", "두더지잡기".
    static std::string title(Kind kind);

    using Maker = std::function<std::unique_ptr<ClickGame>(const GameDesk& desk)>;

    struct Environment {
        // A new game of the kind; null for a kind this program lacks, which then does not start.
        std::function<std::unique_ptr<ClickGame>(Kind, const GameDesk& desk)> make;
        // Ends play mode when it runs, giving the focus back to the program that was in front.
        std::function<void()> endPlayMode;
        // Shows a right-click menu of these items at a global point and returns when it closed.
        std::function<void(const std::vector<QAction*>& items, desktop::Point at)> popMenu;
        // What the games reach; `end` and `menu` are filled in by the switchboard.
        GameDesk desk;
        // Any of these ends the running game: screens asleep, session away, screens changed.
        std::vector<platform::Signal<>*> endSignals;
    };

    explicit ClickGames(Environment environment);
    ClickGames(const ClickGames&) = delete;
    ClickGames& operator=(const ClickGames&) = delete;
    ~ClickGames();

    // The program's switchboard over the real desktop, made on first use.
    static ClickGames& shared();
    // The program's games by kind, registered at launch (FeatureHooks).
    static std::map<Kind, Maker>& makers();
    static GameDesk systemDesk();

    void start(Kind kind);
    // Ends the running game; nothing when none runs.
    void stop();

    // The game that runs; none when idle. Announced on every change.
    platform::Published<std::optional<Kind>> playing;
    ClickGame* game() const { return game_.get(); }

    // One item per kind, hide, ball, mole, checked for the game that runs as the menu is built;
    // choosing the running game's item stops it, any other starts that game.
    static std::vector<QAction*> menuItems(ClickGames& games = shared());
    // The right-click menu of a game piece: "그만하기", then the shared part of every character's
    // menu.
    void menu(desktop::Point at);
    // A game line through the speech service, in the user's character's voice.
    static void say(const std::string& text, std::optional<desktop::Point> at);

private:
    Environment env_;
    std::unique_ptr<ClickGame> game_;
    std::vector<platform::Subscription> bag_;
};

}  // namespace kettlemoor
