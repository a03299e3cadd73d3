#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Kettlemoor/Agent/Browsing/AgentBrowsing.hpp"
#include "Kettlemoor/Services/Commands/Arguments.hpp"

namespace kettlemoor {

// What the browser library gives the rest of the program. The program installs it at start-up;
// the libraries and tests that do without a browser leave it empty.
struct BrowserService {
    // --agent-browse: never returns.
    std::function<int(const Arguments&)> probe;
    // An off-screen browser for a command-line run; its engine starts at the first operation.
    std::function<std::unique_ptr<AgentBrowsing>()> offscreen;
    // The agent's on-screen browser for the chat: a window of its own, built hidden and titled
    // with the given character name, over the kept profile; its engine starts at the first operation.
    std::function<std::unique_ptr<AgentBrowsing>(const std::string& name)> onscreen;

    static BrowserService& shared();
};

}  // namespace kettlemoor
