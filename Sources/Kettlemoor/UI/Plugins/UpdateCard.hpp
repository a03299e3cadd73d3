#pragma once

#include "Kettlemoor/Updates/Release/Updater.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// The settings page's card for the program's own update: the automatic-update switch, the new
// version with its notes and an install button while one is waiting, and the status line with a
// button that checks now. It keeps no state: rebuild it whenever updater.changed fires.
class UpdateCard {
public:
    explicit UpdateCard(Updater& updater) : updater_(updater) {}

    viewkit::View body() const;

private:
    viewkit::View autoUpdateRow() const;
    viewkit::View newVersionBlock(const ReleaseManifest& release) const;
    viewkit::View statusRow() const;

    Updater& updater_;
};

}  // namespace kettlemoor
