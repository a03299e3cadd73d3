#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/App/Clones/CloneBehaviourRules.hpp"
#include "Kettlemoor/App/Clones/CloneBody.hpp"
#include "Kettlemoor/App/Clones/CloneGames.hpp"
#include "Kettlemoor/App/Clones/CloneWorld.hpp"

namespace kettlemoor {

// The desktop clones' life from frame to frame: decisions, walking, flings, keeping apart, the
// pointer, hover greetings, the games, and the timer's next interval. The scene polls clicks,
// then calls step(), then draws every clone and applies the interval.
class CloneBehaviour {
public:
    struct Frame {
        double now = 0;
        double dt = 0;                     // clamped to 0...0.1 here
        desktop::Point pointer;            // screen
        std::optional<std::string> over;   // the clone under the pointer
        bool visible = false;              // the panel is on screen
        bool pressing = false;             // a press on a clone is under way
    };

    explicit CloneBehaviour(CloneWorld world);
    CloneBehaviour(const CloneBehaviour&) = delete;
    CloneBehaviour& operator=(const CloneBehaviour&) = delete;

    // One animation step; the timer's next interval, or none to stop it.
    std::optional<double> step(const Frame& frame);

    void think(CloneBody& clone, double now);
    void use(CloneBody& clone, const CloneBody::Toy& toy, double now);
    void separate(double now);
    void meetCursor(const CloneBody* over, desktop::Point p, double now, double height);
    void meet(CloneBody& a, CloneBody& b, CloneRules::Meeting action, double now);
    CloneBody* nearest(const CloneBody& clone) const;
    void react(CloneBody& clone, Reaction reaction, double now);
    // The rug's footprint in panel points, inset for a clone of that size.
    std::optional<desktop::Rect> rug(desktop::Size inset) const;

    CloneGames& games() { return games_; }

private:
    struct Cursor {
        desktop::Point p;
        double since = 0;
    };
    void move(CloneBody& clone, double now, double dt);
    void fly(CloneBody& clone, double now, double dt);
    void hover(CloneBody* over, double now);
    void bounce(const std::string& id, const std::string& toy);
    CloneBody* find(const std::string& id) const;
    double within(double a, double b) const { return CloneRules::within(world_.random(), a, b); }

    CloneWorld world_;
    CloneGames games_{world_};
    Cursor cursor_;
    std::optional<std::string> hovered_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // delayed bounces hold it weakly
};

}  // namespace kettlemoor
