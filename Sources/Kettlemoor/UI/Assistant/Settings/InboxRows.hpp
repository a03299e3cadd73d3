#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Kettlemoor/App/Shell/ProgramChoice.hpp"
#include "Kettlemoor/UI/Assistant/Settings/SettingsPageState.hpp"
#include "ViewKit/Binding.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class InboxSettings;

// The rows of the integrations panel that let the assistant announce new text messages and
// other programs' notifications, with their preview choices, the programs that notify most (each
// of which can be left out), and what to do when a source cannot be read here. Main thread.
class InboxRows {
public:
    explicit InboxRows(std::shared_ptr<SettingsPageState> state) : state_(std::move(state)) {}

    viewkit::View body() const;

    // A source's switch: every change clears the integration notice before it is stored, and
    // turning one on probes the sources again.
    viewkit::Binding<bool> inboxBinding(bool (InboxSettings::*get)() const, void (InboxSettings::*set)(bool)) const;
    // The text-message switch: like the others, but it turns on only once a phone paired with
    // KDE Connect can take texts; otherwise the integration notice says why and it stays off.
    viewkit::Binding<bool> messagesBinding() const;
    // The help for the first source that is on and cannot be read, the refused ones first.
    std::optional<std::string> accessHelp() const;
    // Where the help's settings are made: KDE Connect's for the texts, the desktop's notification
    // settings for the notifications, for the sources that are on.
    static ProgramChoice accessSettings(bool messages, bool notifications);

private:
    viewkit::View appRows() const;
    viewkit::View accessRows() const;

    std::shared_ptr<SettingsPageState> state_;
};

}  // namespace kettlemoor
