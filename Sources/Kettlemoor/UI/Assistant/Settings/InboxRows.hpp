#pragma once

#include <memory>

#include "Kettlemoor/UI/Assistant/Settings/SettingsPageState.hpp"
#include "ViewKit/Binding.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class InboxSettings;

// The rows of the integrations panel that let the assistant announce new text messages and
// other programs' notifications, with their preview choices. Main thread.
class InboxRows {
public:
    explicit InboxRows(std::shared_ptr<SettingsPageState> state) : state_(std::move(state)) {}

    viewkit::View body() const;

    // A source's switch: every change clears the integration notice before it is stored.
    viewkit::Binding<bool> inboxBinding(bool (InboxSettings::*get)() const, void (InboxSettings::*set)(bool)) const;

private:
    std::shared_ptr<SettingsPageState> state_;
};

}  // namespace kettlemoor
