#pragma once

#include <optional>
#include <string>
#include <utility>

#include "Kettlemoor/Updates/Release/Updater.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// The settings page's card for the program's own update: the automatic-update switch, the new
// version with its notes and an install button while one is waiting, and the status line with a
// button that checks now. It keeps no state: rebuild it whenever updater.changed fires.
class UpdateCard {
public:
    // noSelfUpdate: why this copy gets no new version by itself; the switch then shows off and
    // cannot be turned on.
    explicit UpdateCard(Updater& updater, std::optional<std::string> noSelfUpdate = std::nullopt)
        : updater_(updater), noSelfUpdate_(std::move(noSelfUpdate)) {}

    viewkit::View body() const;

private:
    viewkit::View autoUpdateRow() const;
    viewkit::View newVersionBlock(const ReleaseManifest& release) const;
    viewkit::View statusRow() const;

    Updater& updater_;
    std::optional<std::string> noSelfUpdate_;
};

}  // namespace kettlemoor
