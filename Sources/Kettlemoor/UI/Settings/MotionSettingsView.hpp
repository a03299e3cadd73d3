#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Kettlemoor/Metrics/Commands/MotionPrefs.hpp"
#include "Kettlemoor/Sprite/Looks/MotionStore.hpp"
#include "ViewKit/Binding.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// The settings section where the user picks what the character does in each situation and how
// often. Every pick is stored at once through the motion store.
class MotionSettingsView {
public:
    // available: the extra motions the current character can show.
    MotionSettingsView(MotionStore& store, std::set<tessel::ExtraMotion> available)
        : store_(store), available_(std::move(available)) {}

    viewkit::View body() const;
    viewkit::View choicePicker(Situation situation) const;
    viewkit::View frequencyPicker(Situation situation) const;
    // One situation's entry inside the store's preferences.
    viewkit::Binding<MotionPrefs::Entry> entry(Situation situation) const;
    // The choice picker's options; a motion the character lacks stays selectable.
    std::vector<std::pair<std::string, MotionChoice>> choices() const;

    static std::string label(tessel::ExtraMotion motion);

private:
    MotionStore& store_;
    std::set<tessel::ExtraMotion> available_;
};

}  // namespace kettlemoor
