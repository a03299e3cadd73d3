#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Assistant/Engines/BYOSettings.hpp"
#include "ViewKit/Binding.hpp"
#include "ViewKit/View.hpp"

namespace platform {
class SecretStore;
}

namespace kettlemoor {

class AgentCenter;
class BYOStore;
struct AgentPanelState;

// The agent's part of the assistant settings page: the agent switch behind a one-time consent,
// and while the agent is on the action rules, its goals, the remembered facts, the price-check
// key and the action log. Everything it changes is stored by the agent centre, the goal and fact
// stores or the keyring at once; it keeps only its view state. Hosts rebuild when the centre, its
// goals or facts, the own-AI choice or the view state change. Main thread.
class AgentSettingsPanel {
public:
    AgentSettingsPanel(AgentCenter& agent, BYOStore& byo, platform::SecretStore& keyring,
                       std::shared_ptr<AgentPanelState> state);

    viewkit::View body() const;

    // Shows the agent on only while it is both on and consented. Turning it on before consent
    // asks for the consent and stores nothing; otherwise it sets the agent on or off.
    viewkit::Binding<bool> agentSwitch() const;
    // "동의하고 켜기": consent, then the agent on, then the consent section away.
    void agree() const;
    // "취소": the consent section away, nothing stored.
    void decline() const;

    // The consent's seven points; the first names the provider, or "내 AI" when none is chosen.
    static std::vector<std::string> consentBullets(std::optional<BYOProvider> provider);

private:
    viewkit::View header() const;
    viewkit::View consentSection() const;
    viewkit::View agentSections() const;

    AgentCenter& agent_;
    BYOStore& byo_;
    platform::SecretStore& keyring_;
    std::shared_ptr<AgentPanelState> state_;
};

}  // namespace kettlemoor
