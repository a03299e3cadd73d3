#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/App/Buddy/Reaction.hpp"

namespace kettlemoor {

// The arithmetic of the desktop clones' everyday life and games, apart from the scene that owns
// the clones: panel points (x right, y up), a clone's x is its middle, its ground the line it
// stands on. Random draws come in as rolls uniform in [0, 1).
namespace CloneRules {

constexpr double walkSpeed = 45;
constexpr double runSpeed = 140;
constexpr double hopSpeed = 360;

// A value in [a, b] from one roll.
inline double within(double roll, double a, double b) { return a + (b - a) * roll; }

// A clone's x kept on screen: [w/2, W - w/2], the upper bound winning when the panel is narrower
// than the clone; a ground line likewise in [0, H - h].
double keepX(double x, double width, double panelWidth);
double keepGround(double ground, double height, double panelHeight);

// A ground line moved towards its target by one step, landing on it when closer than the step.
double towards(double ground, double target, double step);

// What a free clone chooses to do on one roll g; a row whose condition fails hands g on to the
// rows below it. toyFound is asked only when the toy row is reached.
enum class Choice { rug, toy, wander, sit, nap, hop, nothing };
Choice choose(double g, bool rugReady, bool napReady, const std::function<bool()>& toyFound);

// What two clones do when they meet, from one roll.
enum class Meeting { greet, chase, follow };
Meeting meeting(double roll);

// Where a follower stands beside its leader: on the side it comes from, 6 points further right.
double followX(double x, double width, double leaderX, double leaderWidth);

// The reaction of a thrown clone once it lies still.
Reaction landing(int bounces, double impact);

// The rug's footprint (in panel points) inset so a clone of that size stands wholly on it.
std::optional<desktop::Rect> rugArea(const desktop::Rect& footprint, desktop::Size clone);

// Clones on about the same line, as groups of indices into the given lists: sorted by ground
// (stably), a row is its lowest clone with the next ones less than 0.6 of its height above it.
std::vector<std::vector<std::size_t>> rows(std::span<const double> grounds, std::span<const double> heights);

// The animation timer's next interval, or none to stop it.
struct TimerState {
    bool motion = false;    // the clones may move
    bool still = false;     // reduced motion
    bool lively = false;    // something moves or a game runs
    bool pressing = false;  // a press on a clone is under way
    bool visible = false;   // the panel is on screen
};
std::optional<double> nextInterval(const TimerState& s);

// Tag: where a player at px runs from a chaser at cx, with flee distance F inside [lo, hi]; a
// player cornered with less than a third of F left dodges past the chaser to its other side.
double fleeX(double px, double cx, double flee, double lo, double hi);

// One frame of a train car towards its place on the trail: at most 320 points per second.
struct CarMove {
    desktop::Point to;                // x and ground after the frame
    std::optional<bool> facingLeft;   // set when it moves sideways
    bool walking = false;
    bool running = false;
};
CarMove carMove(desktop::Point at, desktop::Point goal, desktop::Size car, desktop::Size panel, double dt);

// What every player does on a new dance beat.
struct DanceStep {
    bool facingLeft = false;
    bool hop = false;
    bool note = false;  // a "♪" pops over it
};
DanceStep danceStep(int beat);

// The games tried, in order, when one starts by itself; none while both are switched off.
enum class Game { tag, train };
std::optional<std::array<Game, 2>> autoGames(bool tag, bool train, bool coinForTag);

}  // namespace CloneRules
}  // namespace kettlemoor
