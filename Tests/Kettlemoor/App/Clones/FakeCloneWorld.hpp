/*
 * Stands in for the scene around CloneBody objects: a test sets plain fields, passes the callbacks
 * from world() to the code under test and reads the recorded calls afterwards. The callbacks hold
 * a pointer to the fake and read its fields at each call, so a field changed later takes effect at
 * once. For the same reason the fake must outlive each CloneWorld it hands out and must not be
 * moved or copied in its place. Time stands still and delayed steps wait until the test acts.
 */
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Kettlemoor/App/Clones/CloneBody.hpp"
#include "Kettlemoor/App/Clones/CloneWorld.hpp"

namespace clonetest {

using namespace kettlemoor;

// A scene of clones for the behaviour tests: a 1000 by 600 panel at (100, 50) on screen, rolls
// taken from a script (then `roll`), and every mark, save, line and delayed step recorded.
struct FakeCloneWorld {
    struct Pop {
        std::string id;
        std::string text;
        MarkColor color;
    };

    // A deque, because adding at its end leaves references to earlier elements valid; tests keep
    // the references returned by add, and the clones callback hands out pointers.
    std::deque<CloneBody> bodies;
    std::optional<desktop::Rect> panel = desktop::Rect{100, 50, 1000, 600};
    CloneSwitches switches;
    bool posed = false;
    bool still = false;
    // Moves only when a test assigns it.
    double now = 1000;
    std::deque<double> rolls;
    double roll = 0.5;
    std::vector<Pop> pops;
    std::vector<std::vector<std::string>> saves;
    std::vector<std::string> said;
    // Delay and step in the order asked for. Nothing here runs them; a test calls the step itself
    // when its time has come.
    std::vector<std::pair<double, std::function<void()>>> later;
    std::optional<desktop::Point> buddy;
    std::optional<desktop::Point> itMark;
    int hurried = 0;
    std::vector<std::pair<std::string, double>> played;
    std::optional<desktop::Rect> rugFootprint;
    // The one toy in this world: pickToy returns it whatever the point and distance, and toyFrame
    // knows its id alone.
    std::optional<ToyPick> toy;

    CloneBody& add(const std::string& id, double x, double ground = 0, desktop::Size size = {40, 50}) {
        CloneBody c;
        c.id = id;
        c.size = size;
        // Target and position are equal, on the ground as well, so a new clone has nowhere to go.
        c.walk.x = c.walk.target = x;
        c.ground = c.groundTarget = ground;
        c.think = 1e9;  // no decisions unless a test asks for them
        return bodies.emplace_back(std::move(c));
    }
    CloneBody& clone(const std::string& id) {
        for (CloneBody& c : bodies)
            if (c.id == id) return c;
        // An unknown id is a mistake in the test, so it fails loudly instead of returning some
        // other clone.
        throw std::out_of_range(id);
    }
    std::vector<std::string> popped(const std::string& text) const {
        std::vector<std::string> ids;
        for (const Pop& p : pops)
            if (p.text == text) ids.push_back(p.id);
        return ids;
    }

    CloneWorld world() {
        CloneWorld w;
        w.now = [this] { return now; };
        // With rolls {0.1, 0.9} and roll 0.5 the answers are 0.1, 0.9, 0.5, 0.5 and so on.
        w.random = [this] {
            if (rolls.empty()) return roll;
            const double r = rolls.front();
            rolls.pop_front();
            return r;
        };
        w.clones = [this] {
            std::vector<CloneBody*> list;
            for (CloneBody& c : bodies) list.push_back(&c);
            return list;
        };
        w.panel = [this] { return panel; };
        w.switches = [this] { return switches; };
        w.posed = [this] { return posed; };
        w.still = [this] { return still; };
        w.pop = [this](const CloneBody& c, std::string_view text, MarkColor color) {
            // Id and text are copied, since the view and the clone may not last as long as the
            // record.
            pops.push_back({c.id, std::string(text), color});
        };
        w.save = [this](const std::vector<CloneBody*>& list) {
            std::vector<std::string> ids;
            for (const CloneBody* c : list) ids.push_back(c->id);
            // One entry per call, so a test can tell one save of two clones from two saves of one.
            saves.push_back(ids);
        };
        w.rugOn = [this] { return rugFootprint.has_value(); };
        w.rugFootprint = [this] { return rugFootprint; };
        w.pickToy = [this](desktop::Point, double) { return toy; };
        w.toyFrame = [this](const std::string& id) -> std::optional<desktop::Rect> {
            if (toy && toy->id == id) return toy->frame;
            return std::nullopt;
        };
        w.toyPlayed = [this](const std::string& id, double dir) { played.emplace_back(id, dir); };
        // Stands at the toy's left edge, on its top.
        w.toySpot = [](ToyKind, const desktop::Rect& frame, double, double) {
            // y grows upwards, so maxY is the top: a frame at (200, 0) of 30 by 20 gives (200,
            // 20).
            return desktop::Point{frame.minX(), frame.maxY()};
        };
        w.buddyFeet = [this] { return buddy; };
        w.say = [this](const std::string& line) { said.push_back(line); };
        w.after = [this](double delay, std::function<void()> run) { later.emplace_back(delay, std::move(run)); };
        w.hurry = [this] { ++hurried; };
        w.placeItMark = [this](std::optional<desktop::Point> at) { itMark = at; };
        return w;
    }
};

}  // namespace clonetest
