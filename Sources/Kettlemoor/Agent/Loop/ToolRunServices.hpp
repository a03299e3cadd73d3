#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Agent/Browsing/AgentBrowsing.hpp"
#include "Kettlemoor/Agent/Loop/AgentTools.hpp"
#include "Kettlemoor/Agent/Reads/PersonalReads.hpp"
#include "Kettlemoor/Agent/Loop/ToolRecords.hpp"
#include "Kettlemoor/Assistant/Engines/BYOSettings.hpp"
#include "Platform/Net/Https.hpp"

namespace kettlemoor {

// What one tool run hands its runner.
struct ToolRunJob {
    std::string system;
    std::vector<AgentTool> tools;
    std::string prompt;
    LoopLimits limits;
};

// What the agent centre's tool runs reach outside the centre beyond its surroundings: the
// program's own by default, replaced in tests.
struct ToolRunServices {
    using OnEvent = std::function<void(const LoopEvent&)>;
    // Installs the function that stops the run; callable from any thread, also after the run.
    using SetCancel = std::function<void(std::function<void()>)>;
    // Carries a run out to its end on the calling thread (never the main one), which also serves
    // the host's tool calls. Never throws.
    using Runner = std::function<LoopStop(const ToolRunJob&, ToolHost&, const OnEvent&, const SetCancel&)>;

    // The owner lets personal data go to their own AI.
    std::function<bool()> sharesPersonal;
    // The provider's stored API key; none when there is none.
    std::function<std::optional<std::string>(BYOProvider)> apiKey;
    // The owner is away from the computer; called on the run's thread.
    std::function<bool()> ownerAway;
    std::function<PersonalReads()> personalReads;
    // The Claude Code run over the program's own tool server.
    Runner claudeCode;
    // Carries the requests of a run with an API key.
    platform::HttpsTransport loopTransport;
    // The agent's on-screen browser, titled with the character's name; none without a browser.
    std::function<std::shared_ptr<AgentBrowsing>()> makeBrowser;
    // Starts work on a thread of its own.
    std::function<void(std::function<void()>)> spawn;

    static ToolRunServices live();
};

}  // namespace kettlemoor
