/*
 * Builds the AI the user has chosen from the stored provider, method and model, or gives none
 * while no provider is stored.
 */
#include "Kettlemoor/Agent/AgentAI.hpp"

#include "Kettlemoor/Assistant/BYOStore.hpp"

namespace kettlemoor {

std::optional<AgentAI> AgentAI::active() {
    const auto& store = BYOStore::shared();
    const auto provider = store.provider.get();
    if (!provider) return std::nullopt;
    return AgentAI{*provider, store.method.get(), store.model(*provider), std::make_shared<AgentCLIEngine>(*provider)};
}

}  // namespace kettlemoor
