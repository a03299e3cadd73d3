#pragma once

#include <memory>

#include "Platform/Settings/SettingsStore.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class SocialBus;

// The office board's settings: the switch "office.on", the capacity of the board and the door to
// the board while it is on.
class OfficeSettings {
public:
    OfficeSettings();
    OfficeSettings(std::shared_ptr<platform::SettingsStore> store, SocialBus& bus);

    viewkit::View body() const;

private:
    std::shared_ptr<platform::SettingsStore> store_;
    SocialBus& bus_;
};

}  // namespace kettlemoor
