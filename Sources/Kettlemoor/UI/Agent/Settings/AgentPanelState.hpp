#pragma once

#include <optional>
#include <string>

#include "Platform/Signal.hpp"

namespace kettlemoor {

// What the agent settings panel keeps of its own while it stays on the page; a panel shown anew
// starts from these values. Main thread.
struct AgentPanelState {
    bool askingConsent = false;           // the consent section is showing
    std::string naverID;                  // the shopping key's fields, as typed
    std::string naverSecret;
    std::optional<std::string> naverNote;  // the result line of the key's save
    bool showLog = false;                 // the action log is expanded

    // After each change of the state above.
    platform::Signal<> changed;
};

}  // namespace kettlemoor
