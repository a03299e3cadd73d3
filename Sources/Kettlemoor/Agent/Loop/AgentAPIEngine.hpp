#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Agent/Loop/AgentEngine.hpp"
#include "Kettlemoor/Assistant/Engines/BYOAPIClient.hpp"

namespace kettlemoor {

// The structured call through the provider's API with the user's key: one HTTPS request that
// forces the answer into the schema (a forced tool, a JSON schema, or JSON output).
class AgentAPIEngine final : public StructuredEngine {
public:
    using KeySource = std::function<std::optional<std::string>()>;

    AgentAPIEngine(BYOProvider provider, std::string model, std::vector<std::string> availableModels, KeySource key,
                   platform::HttpsTransport transport = BYOAPIClient::sessionTransport(25));

    nlohmann::json structured(const std::string& system, const std::string& prompt, const nlohmann::json& schema,
                              bool reviewer) override;

    // The lighter model a second reading is asked with: the first listed model that carries the
    // provider's light mark, else the engine's own model.
    std::string reviewModel() const;

    static nlohmann::json ask(const BYOAPIClient& client, const std::string& model, const std::string& system,
                              const std::string& prompt, const nlohmann::json& schema);
    // The answer object of a reply, or none.
    static std::optional<nlohmann::json> parseStructured(BYOProvider provider, std::string_view body);

private:
    BYOProvider provider_;
    std::string model_;
    std::vector<std::string> availableModels_;
    KeySource key_;
    platform::HttpsTransport transport_;
};

}  // namespace kettlemoor
