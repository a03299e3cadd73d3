#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/App/Play/PlayBody.hpp"
#include "Kettlemoor/App/Play/PlayDesk.hpp"
#include "Kettlemoor/App/Play/PlayKeys.hpp"
#include "Kettlemoor/App/Play/PlayPhysics.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteImage.hpp"
#include "Platform/Clock.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/Signal.hpp"
#include "ViewKit/Color.hpp"

namespace kettlemoor {

class AppSettings;
class CustomCharacterStore;
class DogSpriteCache;
class PlayKeyPanel;
class PlayerPiece;

// The second player's sprites and, when it wears the first player's character, the colour laid
// over its opaque pixels so the two can be told apart.
struct P2Look {
    std::shared_ptr<const DogSpriteCache> cache;
    std::optional<viewkit::Color> tint;
};

// Keyboard play mode with a desktop character: the character is borrowed from the desktop, a
// strip takes the keyboard, and the players run and jump over the screen's bottom, the tops of
// other programs' windows and the rug, read again at most twice a second. Play ends on Esc, when
// the keyboard goes to another window, when the screens change or sleep and when the session
// goes away; the character then goes back where it stands. Main thread.
class PlayMode {
public:
    // Who is played with: the cursor buddy, or the desktop clone with that id.
    struct Source {
        std::optional<std::string> cloneID;
        static Source buddy() { return {}; }
        static Source clone(std::string id) { return {std::move(id)}; }
        bool isBuddy() const { return !cloneID; }
        friend bool operator==(const Source&, const Source&) = default;
    };

    static constexpr const char* twoPlayerKey = "play.twoPlayer";
    static constexpr const char* p2CharacterKey = "play.p2Character";
    // The play moves' own switch, on when unset.
    static constexpr const char* movesKey = "play.moves";
    // How the second player wearing the first player's character is told apart.
    static constexpr viewkit::Color p2Tint = viewkit::Color::teal;

    // One player: its body and the size of its character.
    struct Player {
        PlayBody body;
        desktop::Size size;
    };

    // The play tick while something moves, and while every player rests.
    static constexpr double tickInterval = 1.0 / 60;
    static constexpr double restInterval = 0.25;
    // Window tops are read again at most this often.
    static constexpr double platformInterval = 0.5;

    // Without a desk play mode cannot start (the pickers and pictures still work).
    PlayMode(std::shared_ptr<platform::SettingsStore> store, const AppSettings& settings,
             const CustomCharacterStore& customs, PlayDesk desk = {});
    PlayMode(const PlayMode&) = delete;
    PlayMode& operator=(const PlayMode&) = delete;
    ~PlayMode();
    // Over AppDefaults::store(), AppSettings::shared(), CustomCharacterStore::shared() and the
    // program's desktop.
    static PlayMode& shared();

    bool isPlaying() const { return playing_; }
    // Whether play offers the flying, high-jump and dash moves: the playMoves plugin may run and
    // "play.moves" is not off. Asked again at every step.
    bool movesOn() const;
    // Does nothing while play mode runs. Otherwise ends a click game, borrows the character, reads
    // the platforms, opens the key strip, remembers the window in front and starts the tick, with
    // a second player when "play.twoPlayer" is on (or as `players` says).
    void start(const Source& source);
    void start(const Source& source, std::optional<int> players);
    // Does nothing unless play mode runs; with restoreFocus the window in front before gets the
    // keyboard back.
    void end(bool restoreFocus);
    // Dresses the second player again after "play.p2Character" changed; only a game running with
    // two players has one to dress.
    void redressP2();
    // Stores the second player's character and dresses a running second player in it.
    void chooseP2(const std::string& id);
    platform::SettingsStore& store() const { return *store_; }
    const PlayDesk& desk() const { return desk_; }

    const std::vector<Player>& players() const { return players_; }
    // The player's frame (its feet at the bottom middle), none beyond the players.
    std::optional<desktop::Rect> player(std::size_t index) const;
    // The platforms last read, and the visible frame the game is played in.
    const std::vector<PlayPlatform>& platforms() const { return platforms_; }
    desktop::Rect field() const { return field_; }
    // Replaces the step timer when the interval differs from the current one.
    void schedule(double interval);
    // Subscribes play mode to what ends it; nothing during the scripted social test run.
    void listen();
    // Puts a player (one not on the keys, such as a friend far away) where another copy says.
    void place(std::size_t index, const PlayBody& body);
    // Sets a player's body as it is, keys and all: the scripted test run walks a player this way.
    void setBody(std::size_t index, const PlayBody& body) {
        if (playing_ && index < players_.size()) players_[index].body = body;
    }
    // Keeps the game ticking at full rate whatever the players do (a star game with stars to draw).
    void setBusy(bool busy) { busy_ = busy; }

    // After each step, with the uptime; and once when play has ended.
    platform::Signal<double> ticked;
    platform::Signal<> ended;

    // The second player's sprites at the cursor buddy's pixel size for a game with the source:
    // the character "play.p2Character" names when that is not the first player's, untinted;
    // otherwise the first player's character tinted with the system teal.
    P2Look p2Look(const Source& source) const;
    // The same at a given pixel size.
    P2Look p2Look(const Source& source, double pixelSize) const;

    // A picture of the frame's size: the frame drawn without interpolation, then the tint at
    // alpha 0.4 laid over it source-atop, so only the frame's opaque pixels take the colour.
    static SpriteImagePtr tinted(const SpriteImagePtr& frame, viewkit::Color tint);

private:
    void tick();
    // The test run's log of a player's moves in a step: landing, flight starting and ending, the
    // top of a rise and a dash starting and ending, each with where the feet are on the desktop.
    void logMoves(std::size_t index, const PlayBody& before, const PlayBody& after) const;
    void readPlatforms(double now);
    void addSecondPlayer(const desktop::Rect& next);
    Look p2Character() const;

    std::shared_ptr<platform::SettingsStore> store_;
    const AppSettings& settings_;
    const CustomCharacterStore& customs_;
    PlayDesk desk_;

    bool playing_ = false;
    bool busy_ = false;
    Source source_;
    std::vector<Player> players_;
    std::vector<std::unique_ptr<PlayerPiece>> pieces_;
    std::vector<PlayPlatform> platforms_;
    desktop::Rect field_;
    PlayKeys keys_;
    std::unique_ptr<PlayKeyPanel> panel_;
    std::optional<std::uint32_t> front_;
    platform::Cancellable timer_;
    double interval_ = 0;
    double lastTick_ = 0;
    double platformsAt_ = 0;
    // The first of the players another copy moves (0: none).
    std::size_t remote_ = 0;
    std::vector<platform::Subscription> endings_;
};

}  // namespace kettlemoor
