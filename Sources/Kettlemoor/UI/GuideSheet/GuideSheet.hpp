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
// button that replays the first-run tour. It only reports the presses; the host closes it.
class GuideSheet {
public:
    GuideSheet(std::function<void()> onTour, std::function<void()> onClose);

    // Built once, in the language in force at the first call, and kept for the process.
    static const std::vector<GuideSection>& sections();

    viewkit::View body() const;

private:
    viewkit::View card() const;
    std::function<void()> onTour_;
    std::function<void()> onClose_;
};

}  // namespace kettlemoor
