#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Kettlemoor/UI/DesktopSettings/Cards/CardKit.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class MeadowStore;

// The meadow friends' card: the switch and, while the meadow is out, how many friends walk on
// it, on top, jump rope (from three friends on), the group dance shared with the clones' card,
// and one row per friend choosing who walks there. Every control writes straight into its store.
class MeadowCard {
public:
    struct Services {
        MeadowStore& store;
        std::shared_ptr<platform::SettingsStore> defaults;  // "friends.dance"
        // Asks for a picture file; none when the user cancels.
        std::function<std::optional<std::string>()> pickPicture;
    };

    MeadowCard(CardKit& kit, Services services);

    viewkit::View body();

private:
    viewkit::View options();
    viewkit::View slotRow(std::size_t index);

    CardKit& kit_;
    Services services_;
};

}  // namespace kettlemoor
