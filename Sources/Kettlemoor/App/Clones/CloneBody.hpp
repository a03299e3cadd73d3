#pragma once

#include <optional>
#include <string>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/App/Buddy/BuddyToy.hpp"
#include "Kettlemoor/Services/Kit/Fling.hpp"
#include "Kettlemoor/App/Meadow/MeadowWalk.hpp"
#include "Kettlemoor/App/Buddy/Reaction.hpp"

namespace kettlemoor {

// What a desktop clone's behaviour moves and decides: where it stands, where it goes, how it is
// held and what it is up to. The scene's clone adds its sprites and panels to this.
struct CloneBody {
    struct React {
        Reaction r = Reaction::hearts;
        double start = 0;
    };
    struct Toy {
        std::string id;
        ToyKind kind = ToyKind::ball;
    };

    std::string id;  // UUID text
    desktop::Size size;
    MeadowWalk walk;          // walk.x is the clone's middle
    double ground = 0;        // the line it stands on
    double groundTarget = 0;  // the line it is moving to
    bool facingLeft = false;
    bool held = false;  // hangs from the pointer
    bool lent = false;  // borrowed by play mode
    bool running = false;
    bool napping = false;
    std::optional<Fling> fling;
    std::optional<React> react;
    double think = 0;  // earliest time of the next decision
    double sitUntil = 0;
    double touched = 0;  // the last time the user touched, hovered or woke it
    double cursorRunAfter = 0;
    double bumpAfter = 0;
    double hoverAfter = 0;
    bool sitOnArrival = false;
    std::optional<Toy> toy;  // the toy it walks to
    std::optional<std::string> following;

    bool inAir() const { return walk.airborne(); }
    // Not lent, held, thrown, reacting, walking or on its way to another line.
    bool settled() const;
    bool idle() const { return settled() && walk.state == MeadowWalk::State::idle; }
    // Its sprite's box in the panel: bottom at ground + walk.y.
    desktop::Rect box() const { return {walk.x - size.width / 2, ground + walk.y, size.width, size.height}; }

    // A hop, unless it is in the air already.
    void hop();
    // Sends it to (x, line) at a speed (45 walks, 140 runs); in the air it only changes lines.
    void walkTo(double x, double line, double speed);
    // Stands still where it is: walk reset, on its current line.
    void stopWalk();
};

}  // namespace kettlemoor
