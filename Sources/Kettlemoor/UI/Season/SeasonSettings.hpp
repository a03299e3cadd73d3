#pragma once

#include <functional>

#include "Kettlemoor/Updates/Seasons/SeasonCenter.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// The season's settings card: the switch, the season's dates and what it is about, and while
// seasons are on the tickets, the button that opens the board and the owned bubble colours.
struct SeasonSettings {
    SeasonCenter& center;
    const AppSettings& settings;  // the palette's accent
    std::function<void()> openBoard;

    viewkit::View body() const;

private:
    viewkit::View chip(const std::string& title, bool on, std::function<void()> action) const;
};

}  // namespace kettlemoor
