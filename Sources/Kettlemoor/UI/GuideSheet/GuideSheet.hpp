#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ViewKit/View.hpp"

namespace kettlemoor {

// One section of the guide: a symbol, a heading and its items.
struct GuideSection {
    std::string symbol;
    std::string title;
    std::vector<std::string> lines;
};

// The program's built-in manual over the settings page: every feature in eight sections, and a
// button that replays the first-run tour. It only reports the presses; the host closes it. Where
// the desktop has no tray, the first section says the menu is the character's right-click.
class GuideSheet {
public:
    // trayShown: whether the desktop has a tray for the item; when not given, the desktop is asked.
    GuideSheet(std::function<void()> onTour, std::function<void()> onClose, std::function<bool()> trayShown = {});

    // For a desktop with a tray or without one; each built once, in the language in force at its
    // first call, and kept for the process.
    static const std::vector<GuideSection>& sections(bool tray);

    viewkit::View body() const;

private:
    viewkit::View card() const;
    std::function<void()> onTour_;
    std::function<void()> onClose_;
    std::function<bool()> trayShown_;
};

}  // namespace kettlemoor
