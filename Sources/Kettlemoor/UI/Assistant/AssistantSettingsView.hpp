#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/UI/Assistant/Settings/SettingsPageState.hpp"
#include "Platform/Signal.hpp"
#include "ViewKit/View.hpp"

namespace viewkit {
class ViewHost;
}

namespace kettlemoor {

class AgentCenter;
class AppSettings;
class MailAccountsPage;
struct AgentPanelState;

// The assistant's settings page: one column of panels over the assistant's stores (own AI, the
// agent, integrations, mail accounts, speaking style, answer engine, proactive lines and work
// hours, the line editor, voice, and what the assistant never does). Every control writes straight
// into its store; the page keeps only the transient state of its panels, made with the page and
// dropped with it. Hosts rebuild on `changed`. Main thread.
class AssistantSettingsView {
public:
    using Services = SettingsPageServices;

    // The line editor starts open on every new page while this is set (the screenshot renderer).
    static bool qaShowLines;

    // onBack: the page's back button. The program's page shows the panel of its own agent.
    AssistantSettingsView(AppSettings& settings, std::function<void()> onBack);
    // agent: the agent the agent panel works over; none leaves the panel out.
    AssistantSettingsView(AppSettings& settings, std::function<void()> onBack, Services services,
                          AgentCenter* agent = nullptr);
    ~AssistantSettingsView();
    AssistantSettingsView(const AssistantSettingsView&) = delete;
    AssistantSettingsView& operator=(const AssistantSettingsView&) = delete;

    viewkit::View body();

    // Redraws the host on `changed`. The host must outlive the page's use of it.
    void attach(viewkit::ViewHost& host);

    // After a change of the page's state or of a store it shows.
    platform::Signal<> changed;

    const SettingsPageState& state() const { return *state_; }
    // The own-AI key field as typed: a host that drops the page and makes it again hands it on.
    std::string& typedKey() { return state_->byoKey; }

private:
    viewkit::View mailPanel() const;
    viewkit::View personaPanel() const;
    std::string personaNote() const;
    viewkit::View enginePanel() const;
    viewkit::View linesDisclosure() const;
    viewkit::View voicePanel() const;
    viewkit::View neverPanel() const;

    AppSettings& settings_;
    std::function<void()> onBack_;
    std::shared_ptr<SettingsPageState> state_;
    std::unique_ptr<MailAccountsPage> mailPage_;
    AgentCenter* agent_;
    std::shared_ptr<AgentPanelState> agentPanel_;
    std::vector<platform::Subscription> watch_;
    std::vector<platform::Subscription> hostWatch_;
};

}  // namespace kettlemoor
