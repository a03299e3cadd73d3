#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QPointF>

#include "Kettlemoor/App/Play/PlayMode.hpp"

class QAction;

namespace kettlemoor {

// One live star: where it floats, whether it is a treat worth three, and until when (seconds of
// the play clock).
struct StarSpot {
    QPointF center;
    bool treat = false;
    double until = 0;
};

// The star game played inside play mode. It needs a running play mode, which is not built yet,
// so start() asks play mode to start, finds it still not running and gives up: no star game
// ever runs, and its scores and stars stay empty.
class StarGame {
public:
    struct Spot {
        int id = 0;
        StarSpot spot;
    };

    explicit StarGame(PlayMode& playMode);
    StarGame(const StarGame&) = delete;
    StarGame& operator=(const StarGame&) = delete;
    // Over PlayMode::shared().
    static StarGame& shared();

    bool isOn() const { return false; }
    const std::vector<int>& scores() const { return scores_; }
    const std::vector<Spot>& spots() const { return spots_; }

    // A local game has no seed and no rival. Starts play mode with the source when it does not
    // run, and gives up when it still does not.
    void start(bool duel, const PlayMode::Source& from, std::optional<std::uint64_t> seed = std::nullopt,
               std::optional<std::string> rival = std::nullopt);

    // The play submenu's items that start play with the character: play mode, the star game and
    // the two-player duel.
    std::vector<QAction*> menuItems(const PlayMode::Source& source);

private:
    PlayMode& playMode_;
    std::vector<int> scores_;
    std::vector<Spot> spots_;
};

}  // namespace kettlemoor
