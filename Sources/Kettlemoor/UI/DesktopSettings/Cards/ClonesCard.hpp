#pragma once

#include <functional>
#include <memory>

#include "Kettlemoor/UI/DesktopSettings/Cards/CardKit.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class CloneStore;

// The desktop clones' card: the switch and, while the clones are out, how many of the eight there
// are with buttons to add one or clear them all, how they behave, their games and the group
// dance shared with the meadow's card. Every control writes straight into its store.
class ClonesCard {
public:
    struct Services {
        CloneStore& store;
        std::shared_ptr<platform::SettingsStore> defaults;  // "friends.dance"
        // Adds a clone at a random place of the first screen.
        std::function<void()> addOne;
    };

    ClonesCard(CardKit& kit, Services services);

    viewkit::View body();

private:
    viewkit::View options();

    CardKit& kit_;
    Services services_;
};

}  // namespace kettlemoor
