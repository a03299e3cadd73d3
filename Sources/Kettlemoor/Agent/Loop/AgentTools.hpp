#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace kettlemoor {

enum class ToolKind { personal, web, webAct, act, control };

std::string_view rawValue(ToolKind kind);

// One entry of the catalog the model sees.
struct AgentTool {
    std::string name;
    std::string summary;  // the description sent to the model
    nlohmann::json schema;
    ToolKind kind;
};

// The nineteen tools of a run, in their fixed order, and the forms they are handed to a model in.
namespace AgentTools {

const std::vector<AgentTool>& all();
std::optional<AgentTool> named(std::string_view name);
std::vector<AgentTool> available(bool personal, bool browser);

nlohmann::json claude(const std::vector<AgentTool>& tools);
nlohmann::json openAI(const std::vector<AgentTool>& tools);
nlohmann::json gemini(const std::vector<AgentTool>& tools);
nlohmann::json mcp(const std::vector<AgentTool>& tools);

}  // namespace AgentTools

}  // namespace kettlemoor
