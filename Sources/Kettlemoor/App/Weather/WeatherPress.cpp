/*
 * Remembers where the pointer and the panel were at the press and computes each new origin from
 * that pair, not from the previous move, so errors don't add up. Calls come as down, drag, up;
 * without a down the other two answer none.
 */
#include "Kettlemoor/App/Weather/WeatherPress.hpp"

#include "Kettlemoor/App/Kit/ClickRecognizer.hpp"

namespace kettlemoor {

void WeatherPress::down(desktop::Point pointer, desktop::Point panelOrigin) {
    start_ = Start{pointer, panelOrigin};
    dragging_ = false;
}

std::optional<desktop::Point> WeatherPress::drag(desktop::Point pointer) {
    if (!start_) return std::nullopt;
    // The distance counts once per press. After that even a small offset moves the panel, so it
    // can be brought back to its start.
    if (!dragging_ && desktop::distance(pointer, start_->pointer) < ClickRecognizer::dragDistance) return std::nullopt;
    dragging_ = true;
    return start_->origin + (pointer - start_->pointer);
}

WeatherPress::Outcome WeatherPress::up(desktop::Point panelOrigin) {
    if (!start_) return Outcome::none;
    // Compares panel origins, not pointers: a press from (100, 100) dragged away and back to
    // exactly (100, 100) is still a click.
    const bool stayed = panelOrigin == start_->origin;
    start_.reset();
    dragging_ = false;
    return stayed ? Outcome::click : Outcome::moved;
}

}  // namespace kettlemoor
