#pragma once

#include <functional>
#include <string>

#include "Platform/Signal.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class AppOpener;
class Pasteboard;

// The sheet that shows the problem report before the user sends it: the whole report to read,
// copy, or hand to the mail program as a new message. It lies over its host, which rebuilds on
// `changed` and removes the sheet when `onClose` runs.
class HelpSheet {
public:
    HelpSheet(std::string report, std::function<void()> onClose);
    HelpSheet(std::string report, std::function<void()> onClose, Pasteboard& pasteboard, AppOpener& opener);

    viewkit::View body();
    platform::Signal<> changed;

    // Clears the clipboard, writes the report to it and turns the button into "복사했어요".
    void copy();
    // Asks the popover to close and opens the report's mail link; nothing when there is no link.
    void mail();
    bool copied() const { return copied_; }

private:
    viewkit::View card();
    std::string report_;
    std::function<void()> onClose_;
    Pasteboard& pasteboard_;
    AppOpener& opener_;
    bool copied_ = false;
};

}  // namespace kettlemoor
