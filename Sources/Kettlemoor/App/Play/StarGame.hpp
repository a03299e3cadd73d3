#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QPointF>

#include "Kettlemoor/App/Play/PlayMode.hpp"
#include "Kettlemoor/App/Play/StarPlan.hpp"
#include "Platform/Signal.hpp"

class QAction;

namespace kettlemoor {

class GamePiece;

// One live star: where it floats, whether it is a treat worth three, and until when (seconds of
// the uptime clock).
struct StarSpot {
    QPointF center;
    bool treat = false;
    double until = 0;
};

// The star game played inside play mode: for 60 s stars float over the screen's bottom, the
// window tops and in the air, and the players catch them by touching them. Alone, a score above
// the best so far is kept as the new record; in a duel the two players compete, both on this
// keyboard or, with a seed and a rival, this player against a friend's copy that draws the same
// stars from the same seed. Main thread.
class StarGame {
public:
    struct Spot {
        int id = 0;
        StarSpot spot;
    };

    static constexpr const char* bestStarsKey = "play.bestStars";
    // A caught star lies this close to a player's frame.
    static constexpr double catchSlack = 10;

    // say: a game line in the character's voice (none: the game is silent).
    explicit StarGame(PlayMode& playMode, std::function<void(const std::string&)> say = {});
    StarGame(const StarGame&) = delete;
    StarGame& operator=(const StarGame&) = delete;
    ~StarGame();
    // Over PlayMode::shared().
    static StarGame& shared();

    bool isOn() const { return on_; }
    // One per player; in a network duel the friend's is second.
    const std::vector<int>& scores() const { return scores_; }
    const std::vector<Spot>& spots() const { return spots_; }
    // The friend of a network duel, none in a local game.
    const std::optional<std::string>& rival() const { return rival_; }

    // Does nothing while a round runs. Starts play mode with the source when it does not run (with
    // two players for a local duel, one otherwise) and gives up when it still does not. A local
    // game has no seed and no rival.
    void start(bool duel, const PlayMode::Source& from, std::optional<std::uint64_t> seed = std::nullopt,
               std::optional<std::string> rival = std::nullopt);
    // Ends the round early, without a result.
    void stop();

    // A player takes the live star at that index of spots(): it goes, the player's score grows by
    // its worth; a star this copy's player took is announced on `taken`.
    void pick(std::size_t index, std::size_t player);
    // The friend of a network duel took the star with that number. A star this copy's player took
    // too before the friend's copy heard of it counts for both, on both copies, once; any other
    // star that is not live here (already gone, never shown, out of range) changes nothing.
    void friendTook(std::int64_t id);
    // A star this copy's player took, by number.
    platform::Signal<int> taken;

    // The play submenu's items that start play with the character: play mode, the star game and
    // the two-player duel.
    std::vector<QAction*> menuItems(const PlayMode::Source& source);

private:
    void tick(double now);
    void refresh(double now);
    void catchStars();
    void finish();
    void logScores() const;
    void drawStars(double now);
    void drawBoard(double now);

    void say(const std::string& line) const;

    PlayMode& playMode_;
    std::function<void(const std::string&)> say_;
    bool on_ = false;
    std::optional<std::string> rival_;
    std::optional<StarPlan> plan_;
    bool seeded_ = false;
    double startedAt_ = 0;
    std::set<int> taken_;
    std::set<int> mine_;  // in a network duel, the stars this copy's player took and the friend did not
    std::set<int> logged_;  // the stars the test run's log has shown
    std::vector<int> scores_;
    std::vector<Spot> spots_;
    std::map<int, std::unique_ptr<GamePiece>> pieces_;
    std::unique_ptr<GamePiece> board_;
    std::string shownBoard_;
    std::vector<platform::Subscription> bag_;
};

}  // namespace kettlemoor
