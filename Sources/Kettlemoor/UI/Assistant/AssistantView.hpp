#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Assistant/Engines/BYOSettings.hpp"
#include "Kettlemoor/Assistant/Chat/ChatMessage.hpp"
#include "Kettlemoor/UI/Components/SpriteHolder.hpp"
#include "Platform/Signal.hpp"
#include "ViewKit/View.hpp"

namespace platform {
class Clock;
class SecretStore;
}

namespace kettlemoor {

class AgentCardView;
class AgentCenter;
class AppSettings;
class AssistantModel;
class AssistantSettingsView;
class BYOStore;
class CleanerModel;
class CleanerView;
class SecurityView;
class SystemMonitor;

// The assistant's chat page: the character with its name and speaking style, the line that says
// who answers, the conversation, the starter questions and the input row. The assistant settings
// and the cleaner open in place of the chat, and their back buttons return to it. The page keeps
// only its own state (the open sub-page, the draft); the conversation lives in the model. Hosts
// rebuild on `changed`. Main thread.
class AssistantView {
public:
    enum class Sub { settings, cleaner, security };

    struct Services {
        // Makes the cleaner page's model; none: the page makes its own over this machine.
        std::function<std::shared_ptr<CleanerModel>()> cleanerModel;
        // Starts the system monitor; what was looked for when none is installed.
        std::function<std::optional<std::string>()> openActivityMonitor;
        // The time the character's animation follows; none: the program's main queue.
        const platform::Clock* clock = nullptr;
        // The user's own-AI choice and the keyring of its keys; none: the program's own.
        BYOStore* byo = nullptr;
        platform::SecretStore* keyring = nullptr;
        // The agent with its cards; none: the program's own.
        AgentCenter* agent = nullptr;
    };

    // One entry of the engine picker: a choice, or a provider's submenu of its models.
    struct EngineChoice {
        std::string title;
        std::function<void()> choose;  // empty for a submenu
        std::vector<EngineChoice> models;
    };

    // startOnSettings: open on the settings page (it was open before a permission prompt).
    AssistantView(SystemMonitor& monitor, AppSettings& settings, AssistantModel& model, std::function<void()> onBack,
                  bool startOnSettings, Services services);
    ~AssistantView();
    AssistantView(const AssistantView&) = delete;
    AssistantView& operator=(const AssistantView&) = delete;

    viewkit::View body();

    // The sub-page on show, or none for the chat.
    std::optional<Sub> shown() const;
    void open(std::optional<Sub> sub);

    // The questions offered as chips over the input field, in an empty chat and after each answer.
    static const std::vector<std::string>& starters();
    // The chips show in an empty chat and after an answer, while nothing is typed.
    bool showsChips() const;
    // Sends one question, trimmed; ignored while empty or while an answer is being made. An
    // accepted question empties the draft.
    void ask(const std::string& text);
    const std::string& draft() const { return draft_; }
    void setDraft(std::string draft);

    std::string engineLine() const;
    // The providers the picker offers: all with the command-line programs, else those with a key.
    std::vector<BYOProvider> readyProviders() const;
    // This machine first, then each ready provider.
    std::vector<EngineChoice> engineChoices() const;

    // After every change of the page, the conversation or the character; hosts rebuild on it.
    platform::Signal<> changed;

private:
    viewkit::View chat();
    viewkit::View titleBar();
    viewkit::View header();
    viewkit::View messages();
    viewkit::View bubble(const ChatMessage& message);
    viewkit::View characterBubble(const ChatMessage& message);
    viewkit::View actionButton(AssistantAction action);
    viewkit::View choices(const ChatMessage& message);
    viewkit::View agentCard(const std::string& id);
    viewkit::View waitingBadge() const;
    viewkit::View thinkingRow();
    void showBrowser();
    void stopRun();
    // The line an empty chat begins with.
    viewkit::View welcome();
    // The chips, or their empty room while they do not show.
    viewkit::View quickChips();
    viewkit::View inputBar();
    viewkit::View subPage();
    viewkit::View brainMenu() const;
    BYOStore& byo() const;
    AgentCenter& agent() const;
    double now() const;
    // The same moment as the agent's cards count time.
    std::chrono::system_clock::time_point cardNow() const;

    SystemMonitor& monitor_;
    AppSettings& settings_;
    AssistantModel& model_;
    std::function<void()> onBack_;
    bool startOnSettings_;
    Services services_;
    SpriteHolder sprites_;
    std::optional<Sub> sub_;
    bool skipStart_ = false;
    std::string draft_;
    std::shared_ptr<AssistantSettingsView> settingsPage_;
    std::string typedKey_;  // the settings page's own-AI key field while the chat shows instead
    std::shared_ptr<CleanerView> cleanerPage_;
    std::shared_ptr<SecurityView> securityPage_;
    // The cards shown in the chat by id, kept across rebuilds with what was typed into them.
    std::map<std::string, std::shared_ptr<AgentCardView>> cards_;
    std::vector<platform::Subscription> watch_;
    std::vector<platform::Subscription> pageWatch_;
};

}  // namespace kettlemoor
