#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "Kettlemoor/App/Focus/FocusSession.hpp"
#include "ViewKit/Color.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class FocusCenter;

// What the focus bubble shows: the task pill above a card in the timer's colour theme with the
// session's clock, a beating dot, the mood line, the goal bar, the pause and stop buttons, and a
// tail pointing down at the character; pointed up (the card hanging below the character), the
// tail tops the card and the pill goes under it. It keeps no state but that side; the host redraws
// it after every change of the timer and its status block once a second.
class FocusWidget {
public:
    // reduceMotion: the desktop's wish for less animation; the dot then keeps still.
    FocusWidget(FocusCenter& center, std::function<bool()> reduceMotion);

    // The whole widget with a clear margin of 8 around it, at its ideal size; the colours follow
    // the environment's appearance.
    viewkit::View body() const;
    // Which way the tail points; the widget's size is the same either way.
    void pointUp(bool up) { up_ = up; }
    bool pointsUp() const { return up_; }
    viewkit::View content(bool dark) const;

    // The clock, mood line and goal rows of a session at `now`; hour is the local hour of now.
    viewkit::View status(const FocusSession& session, double now, int hour, viewkit::Color ink,
                         viewkit::Color accent, double k) const;

    // "목표 달성! 🎉" once the goal is reached, else the minutes still to go (at least 1).
    static std::string goalLine(double elapsed, std::int64_t goalMinutes);
    // The accent part of the goal bar: its share of the width, but never under 6 points.
    static double goalFill(double elapsed, std::int64_t goalMinutes, double k);

private:
    viewkit::View card(const FocusSession& session, viewkit::Color fill, viewkit::Color ink, viewkit::Color accent,
                       bool dark, double k) const;

    FocusCenter& center_;
    std::function<bool()> reduceMotion_;
    bool up_ = false;
};

// The pill above the card with the task being worked on; onDone, when set, adds the done button.
viewkit::View TaskPill(const std::string& title, std::function<void()> onDone, viewkit::Color fill,
                       viewkit::Color ink, bool dark, double k);

}  // namespace kettlemoor
