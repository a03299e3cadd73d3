// Agent/Loop holds planner, loop, engines, tools, the bridge and --agent-* modes.
#include "Kettlemoor/Agent/Loop/AgentAI.hpp"

#include "Kettlemoor/Agent/Loop/AgentAPIEngine.hpp"
#include "Kettlemoor/Assistant/Engines/AIKeychain.hpp"
#include "Kettlemoor/Assistant/Engines/BYOStore.hpp"
#include "Platform/SecretStore.hpp"

namespace kettlemoor {

// Reads the current settings at each call and builds a new engine, so a later change of provider
// or model shows only in the next result.
std::optional<AgentAI> AgentAI::active() {
    const auto& store = BYOStore::shared();
    const auto provider = store.provider.get();
    if (!provider) return std::nullopt;
    const auto method = store.method.get();
    const std::string model = store.model(*provider);
    std::shared_ptr<StructuredEngine> engine;
    if (method == BYOSettings::Method::api) {
        // A provider without a listed entry gets an empty model list; reviewModel then falls back
        // to the chosen model.
        const auto listed = store.available().find(*provider);
        // The key is looked up when the engine asks for it, not here. The provider is captured by
        // value because the callback outlives this function.
        engine = std::make_shared<AgentAPIEngine>(
            *provider, model, listed == store.available().end() ? std::vector<std::string>{} : listed->second,
            [provider = *provider] { return AIKeychain::load(platform::SecretStore::desktop(), provider); });
    } else {
        engine = std::make_shared<AgentCLIEngine>(*provider);
    }
    return AgentAI{*provider, method, model, std::move(engine)};
}

}  // namespace kettlemoor
