#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/App/Clones/CloneWorld.hpp"
#include "Kettlemoor/App/Kit/GroupPlay.hpp"

namespace kettlemoor {

struct CloneBody;

// The games the desktop clones play together: tag, the train behind the cursor buddy, and a
// dance on a beat. At most one runs; while one does, no clone decides on its own.
class CloneGames {
public:
    struct TagRound {
        std::string it;                     // the chaser
        std::optional<std::string> immune;  // the previous chaser, not to be caught back at once
        double runAt = 0;                   // the chaser runs and catches only from then
        double until = 0;
    };
    struct TrainRound {
        std::vector<std::string> cars;  // nearest to the head first
        double gap = 0;
        TrainPath path;
        double until = 0;
    };
    struct Dance {
        double start = 0;
        int beat = -1;  // the last beat acted on
    };

    explicit CloneGames(CloneWorld& world) : world_(world) {}

    // Once per tick: steps the running round and the dance, and starts a game when it is time.
    void games(double now, double dt);
    // From a clone's menu: ends any game and starts tag (or the train) at once, or says why not.
    void startGame(bool tag);
    bool startTag(double now);
    bool startTrain(double now);
    void stepTag(double now);
    void stepTrain(double now, double dt);
    // The cheer: every player dances for 10 s.
    void startDance(double now);
    // Ends a tag or train round with its closing effects, then drops every game.
    void endGames();
    // Forgets every game without effects and removes the tag mark.
    void dropGames();
    static void stopForGame(CloneBody& clone);

    bool running() const { return tagRound_ || trainRound_ || dance_; }
    bool isCar(const std::string& id) const;
    const std::optional<TagRound>& tagRound() const { return tagRound_; }
    const std::optional<TrainRound>& trainRound() const { return trainRound_; }
    const std::optional<Dance>& dance() const { return dance_; }
    // Where the tag mark goes: 10 points above the chaser's head; none without a tag round.
    std::optional<desktop::Point> itMarkAt() const;
    // The earliest time of the next automatic game; the scene sets it when it builds the clones.
    double gameAt = 0;

private:
    // Clones that are not lent, not held and not thrown, in order.
    std::vector<CloneBody*> players() const;
    CloneBody* find(const std::string& id) const;
    void flee(const CloneBody& chaser, double now, const desktop::Rect& panel);

    CloneWorld& world_;
    std::optional<TagRound> tagRound_;
    std::optional<TrainRound> trainRound_;
    std::optional<Dance> dance_;
};

}  // namespace kettlemoor
