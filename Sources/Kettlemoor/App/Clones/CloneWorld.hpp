#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/App/Buddy/BuddyToy.hpp"
#include "Kettlemoor/App/Kit/MarkColor.hpp"

namespace kettlemoor {

struct CloneBody;

// The stored switches of the clones that their behaviour reads.
struct CloneSwitches {
    bool moves = true;
    bool interacts = true;
    bool tag = false;
    bool train = false;
};

// Everything the clones' behaviour and games need of the scene and the rest of the program. The
// scene fills every hook; tests fill fakes. Points are the panel's unless marked screen.
struct CloneWorld {
    std::function<double()> now;                            // system uptime, seconds
    std::function<double()> random;                         // uniform in [0, 1)
    std::function<std::vector<CloneBody*>()> clones;        // in their fixed order
    std::function<std::optional<desktop::Rect>()> panel;    // the panel's screen frame; none without one
    std::function<CloneSwitches()> switches;
    std::function<bool()> posed;                            // posed for a screenshot: moves as if on
    std::function<bool()> still;                            // reduced motion
    // Pops a mark over the clone's box in the panel's content layer.
    std::function<void(const CloneBody&, std::string_view text, MarkColor)> pop;
    std::function<void(const std::vector<CloneBody*>&)> save;  // keeps these clones' spots
    std::function<bool()> rugOn;
    std::function<std::optional<desktop::Rect>()> rugFootprint;  // screen
    // The toy box, in screen points.
    std::function<std::optional<ToyPick>(desktop::Point near, double reach)> pickToy;
    std::function<std::optional<desktop::Rect>(const std::string& id)> toyFrame;
    std::function<void(const std::string& id, double dir)> toyPlayed;
    std::function<desktop::Point(ToyKind, const desktop::Rect& frame, double width, double fromX)> toySpot;
    std::function<std::optional<desktop::Point>()> buddyFeet;  // screen; none unless the buddy is out
    std::function<void(const std::string& line)> say;          // through the speech service, system source
    std::function<void(double delay, std::function<void()>)> after;  // the main queue
    std::function<void()> hurry;  // the timer to 1/30 s, when there are clones and they are enabled
    // The tag mark: shown over that point while a tag round runs, removed with none.
    std::function<void(std::optional<desktop::Point>)> placeItMark;

    // Clones animate and decide only with motion on and reduced motion off.
    bool motion() const { return switches().moves || posed(); }
    bool lively() const { return motion() && !still(); }
    bool social() const { return switches().interacts && lively(); }
};

}  // namespace kettlemoor
