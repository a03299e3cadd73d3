#pragma once

#include <string>

namespace viewkit {
class HostWidget;
}

namespace kettlemoor {

// For the test runs: where each button and switch of a page is on the screen, through
// HotspotPanel::qaLog, as a "KIND page" line and then one "KIND button X Y W H VALUE LABEL" line
// for each (VALUE is "-" for a plain button), so a script can press one by what it says, and one
// "KIND text X Y W H TEXT" line for each text, so it can read what the page says and where. A page
// whose buttons and texts have not changed since the last call is not logged again.
class ButtonLog {
public:
    explicit ButtonLog(std::string kind) : kind_(std::move(kind)) {}
    void log(viewkit::HostWidget& host);

private:
    std::string kind_;
    std::string logged_;
};

}  // namespace kettlemoor
