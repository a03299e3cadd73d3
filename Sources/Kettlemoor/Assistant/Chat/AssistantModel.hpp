#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Services/Bubbles/PoseCard.hpp"
#include "Kettlemoor/Assistant/Intents/AssistantIntent.hpp"
#include "Kettlemoor/Assistant/Engines/BYOSettings.hpp"
#include "Kettlemoor/Assistant/Chat/ChatMessage.hpp"
#include "Kettlemoor/Assistant/Integrations/TodoProgress.hpp"
#include "Kettlemoor/Assistant/Prompt/ChatRequest.hpp"
#include "Kettlemoor/Metrics/Weather/WeatherNow.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Published.hpp"
#include "TesselCore/Persona.hpp"

namespace kettlemoor {

class AppSettings;
class AssistantSettings;
class ChatEngine;
class SystemMonitor;
struct AssistantAnswer;

// The assistant's chat: the conversation the chat page shows, and the road of one typed question
// to its answer. Local questions (today's to-dos, the focus timer) are answered at once; every
// other one becomes a request to the user's own AI or the offline answers, which is answered away
// from the main thread. Only the last six turns travel with a request; older questions are folded
// into a one-line summary. Nothing is stored. Main thread.
class AssistantModel {
public:
    // The user's own AI as the engine choice and the answered-by label need it.
    struct OwnAI {
        std::shared_ptr<ChatEngine> engine;
        BYOProvider provider = BYOProvider::claude;
        std::string model;
        std::optional<std::string> lastFailure;  // its last call failed and this machine answered
        std::optional<std::string> lastModel;    // the model the provider last reported
    };

    // Which engine answers when the user has no own AI.
    enum class EngineKind { onDevice, templates };

    // An approval card of the agent that still waits for the owner.
    struct WaitingCard {
        std::string id;
        bool background = false;  // prepared while the owner was away
    };

    // The agent as the chat reaches it. An empty hook reads as "the agent is off".
    struct Agent {
        using Messages = std::optional<std::vector<ChatMessage>>;

        // Switched on, consented to, and the owner's own AI is set up.
        std::function<bool()> active;
        // Whether a question of that intent is a task for the agent.
        std::function<bool(std::string_view question, AssistantIntent intent)> wants;
        // The agent's turn for a question; done gets none when it does not take it (also when
        // no own AI can run it). done runs on the main thread.
        std::function<void(std::string question, std::vector<ChatTurn> history, tessel::Persona persona, double now,
                           std::function<void(Messages)> done)>
            handle;
        // Answers the agent's contact question with the picked position.
        std::function<void(int index, std::function<void(std::vector<ChatMessage>)> done)> choose;
        // The agent's last turn expects the owner's next message as its answer.
        std::function<bool()> wantsFollowUp;
        // The cards still waiting for approval at that moment, in the card store's order.
        std::function<std::vector<WaitingCard>(double now)> waiting;
    };

    // Today's calendar and reminders as the chat reads them, under the assistant's switches.
    struct Today {
        std::optional<TodoProgress> progress;  // none: reminders off or not linked
        std::vector<std::string> events;       // "HH:mm title" lines, at most three
        std::vector<std::string> reminders;    // "할 일: " lines
        bool calendarLinked = false, remindersLinked = false;
    };

    // What the road reaches outside the chat; live() fills in the program's own.
    struct Services {
        platform::MainQueue& queue;
        std::function<double()> now;  // seconds since 1970
        std::function<tessel::Persona()> persona;
        // Runs a job that blocks (an engine's answer) away from the main thread.
        std::function<void(std::function<void()>)> background;
        // The user's own AI for a question of this intent (none: for the agent); none while none is chosen.
        std::function<std::optional<OwnAI>(std::optional<AssistantIntent>)> ownAI;
        // The working hours, when the leave-time greeting is on.
        std::function<std::optional<WorkSchedule>()> workHours;
        // The applications keeping the machine busy, for the facts.
        std::function<std::optional<std::vector<std::string>>()> busyApps;
        // The weather switch, and a refresh of the current weather that reports on the main thread.
        std::function<bool()> weatherOn;
        std::function<void(double now, std::function<void(std::optional<WeatherNow>)>)> weather;
        // The desktop characters celebrate; the character says a line in its bubble.
        std::function<void(PoseCard)> celebrate;
        std::function<void(const std::string& line, PoseCard card)> say;
        // An answer read aloud, when the assistant's voice is on; unset: nothing is read.
        std::function<void(const std::string& answer)> speak;
        Agent agent;
        // Reads today's calendar and reminders and hands them over on the main thread; an empty
        // hook reads as nothing linked.
        std::function<void(double now, std::function<void(Today)> done)> today;
        // What the program's inbox holds for an inbox question; an empty hook reads as all off.
        std::function<InboxReport(const InboxQuery& query)> inbox;

        static Services live();
    };

    explicit AssistantModel(Services services);
    ~AssistantModel();
    AssistantModel(const AssistantModel&) = delete;
    AssistantModel& operator=(const AssistantModel&) = delete;

    // Over the program's own services, made on first use.
    static AssistantModel& shared();

    // The chat as shown, oldest first.
    platform::Published<std::vector<ChatMessage>> messages;
    // An answer is being made; questions sent meanwhile are dropped.
    platform::Published<bool> thinking{false};

    // One chat turn. The question is trimmed, made one line and cut to 300 characters plus "…";
    // an empty question, or one sent while thinking, changes nothing.
    void send(std::string_view text, SystemMonitor& monitor);
    // Answers the agent's contact question with the choice at index of that message; ignored for
    // a position outside its choices and while an answer is being made.
    void choose(int index, const ChatMessage& message);
    // Empties the chat, its remembered turns and their summary, then shows the waiting cards again.
    // An answer still on its way is dropped, and a new question can be sent at once.
    void clear();
    // Adds a message for every waiting agent card the chat does not show yet.
    void restorePending();
    // The first message showing card oldID shows newID instead.
    void replaceProposal(const std::string& oldID, const std::string& newID);
    // Adds a message at the end of the chat.
    void append(ChatMessage message);

    // The character's speaking voice: its name, kind and id from the program settings, the style
    // chosen in the assistant settings, and the shown character's own style and cries.
    static tessel::Persona persona(const AppSettings& settings, const AssistantSettings& assistant);
    // Which AI answered, for the line under a reply; none for a fixed or failed answer.
    static std::optional<std::string> answeredBy(bool raw, const OwnAI* mine, EngineKind kind);

    // The history the next prompt sees, for tests and the chat's own use.
    const std::vector<ChatTurn>& turns() const { return turns_; }
    const std::string& summary() const { return summary_; }
    // The next question goes to the agent as the answer it asked for.
    bool agentFollowUp() const { return agentFollowUp_; }

private:
    struct Turn;
    // Hands today's calendar to then, unless the model is gone by then.
    void withToday(double now, std::function<void(Today)> then);
    // The engine road after the calendar was read: the weather when it is asked for, then the agent.
    void askWithWeather(std::shared_ptr<Turn> turn);

    void appendAll(std::vector<ChatMessage> added);
    void remember(ChatTurn turn);
    void offerToAgent(std::shared_ptr<Turn> turn);
    void agentAnswered(const Turn& turn, std::vector<ChatMessage> answer);
    void answerLocally(const Turn& turn, std::string answer);
    void ask(std::shared_ptr<Turn> turn);
    void finish(const Turn& turn, const AssistantAnswer& result);

    Services services_;
    std::vector<ChatTurn> turns_;
    std::string summary_;
    bool agentFollowUp_ = false;
    bool agentHintSaid_ = false;  // the hint to switch the agent on shows once
    // Answers that arrive after the model, or after the chat they belong to was cleared, are dropped.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace kettlemoor
