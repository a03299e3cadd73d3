#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Kettlemoor/Agent/Loop/AgentEngine.hpp"
#include "Kettlemoor/Assistant/Engines/BYOSettings.hpp"

namespace kettlemoor {

// The owner's own AI as the agent asks it: which provider answers, by which road, with which
// model, and the one structured call that plans and reviews.
struct AgentAI {
    BYOProvider provider = BYOProvider::claude;
    BYOSettings::Method method = BYOSettings::Method::cli;
    std::string model;
    // Called on a worker thread; throws ChatError.
    std::shared_ptr<StructuredEngine> engine;

    // A tool run answers for the API method and for every Claude engine; the rest plan.
    bool runsTools() const { return method == BYOSettings::Method::api || provider == BYOProvider::claude; }

    // The owner's chosen provider, method and model; none when no provider is chosen. The
    // structured call takes the same road as the owner's answers: the API key or the program.
    static std::optional<AgentAI> active();
};

}  // namespace kettlemoor
