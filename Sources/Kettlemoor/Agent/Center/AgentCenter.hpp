#pragma once

#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Agent/Policy/AgentPolicy.hpp"
#include "Kettlemoor/Agent/Loop/AgentAI.hpp"
#include "Kettlemoor/Agent/Loop/AgentPlanner.hpp"
#include "Kettlemoor/Agent/Loop/ToolRecords.hpp"
#include "Kettlemoor/Agent/Loop/AgentToolHost.hpp"
#include "Kettlemoor/Agent/Loop/ToolRunServices.hpp"
#include "Kettlemoor/Assistant/Chat/ChatMessage.hpp"
#include "Kettlemoor/Assistant/Inbox/InboxItem.hpp"
#include "Kettlemoor/Mail/MailAccount.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"
#include "Kettlemoor/Agent/Cards/Executor.hpp"
#include "Kettlemoor/Agent/Cards/PendingStore.hpp"
#include "Kettlemoor/Agent/Goals/GoalStore.hpp"
#include "Kettlemoor/Agent/Center/OwnerMemory.hpp"
#include "Kettlemoor/Agent/Mail/SMTPSession.hpp"
#include "Kettlemoor/Assistant/Intents/AssistantIntent.hpp"
#include "Kettlemoor/Models/Setting.hpp"
#include "Platform/Published.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

// The agent's hub: its switches and approval policy, the card store, the executor, the goals and
// the remembered facts, and the short-lived state of the conversation in progress. Main thread only.
class AgentCenter final {
public:
    // Whether the owner's own AI is set up; by default, whether a provider is chosen.
    using OwnAIReady = std::function<bool()>;

    // root: the agent folder; the goals live in its "goals" folder, the facts in its profile.json.
    // delay: the executor's countdown wait.
    AgentCenter(std::shared_ptr<platform::SettingsStore> defaults, const std::filesystem::path& root,
                OwnAIReady ownAIReady, Executor::Delay delay);
    AgentCenter(const AgentCenter&) = delete;
    AgentCenter& operator=(const AgentCenter&) = delete;

    // Over AppDefaults::store() and $XDG_DATA_HOME/Kettlemoor/Agent, made on first use.
    static AgentCenter& shared();

    platform::Signal<> willChange;

private:
    std::shared_ptr<platform::SettingsStore> defaults_;
    OwnAIReady ownAIReady_;

public:
    Setting<bool> enabled;
    // The owner accepted the consent sheet.
    Setting<bool> consented;
    Setting<AgentPolicy::Settings> policy;
    // The agent may use its own browser; only a stored Boolean turns it off.
    Setting<bool> browserOn;

    PendingStore pending;
    Executor executor;
    GoalStore goals;
    OwnerMemory memory;

    // A planning answer waiting for the owner to pick one of several contacts.
    struct PendingChoice {
        nlohmann::json answer;
        std::string words;
        std::vector<std::string> addresses;
    };

    // The owner's words that led to each card made in this conversation, by card id.
    std::map<std::string, std::string> words;
    std::optional<PendingChoice> pendingChoice;
    // The one-line text of the run in progress; none when no run is going.
    platform::Published<std::optional<std::string>> progress;
    std::function<void()> runCancel;
    bool runCancelled = false;
    // Stops the run in progress and its wait for a card: the chat's stop, and the program's end.
    void stopRun();
    std::vector<std::string> runChoices;
    // The last agent turn expects the owner's next message to continue it.
    bool wantsFollowUp = false;
    // A card replaced after the owner retyped a recipient, pointing to its replacement.
    std::map<std::string, std::string> replacedBy;
    // Texts from outside (mail, messages, notifications) the current run has read.
    std::vector<std::string> runReceived;
    std::map<std::string, std::vector<std::string>> cardReceived;

    // Both switches are on and the owner's own AI is set up.
    bool active() const;

    // Today's uses of each standing rule, by rule id; the counts of an earlier day read as none.
    AgentPolicy::RuleUses ruleUses(AgentDate now) const;
    // Counts one use today of the first standing rule that let the performed act run.
    void countRule(const AgentAction& action, AgentDate now);
    // Today's sends and writes (cards in flight, then the acts the audit log has done today) and
    // the goals not done; the card excluding names is left out.
    AgentGuard::Counts counts(AgentDate now, const std::optional<std::string>& excluding) const;

    // Whether a message the assistant routed to intent is a task for the agent.
    static bool wantsAgent(std::string_view text, AssistantIntent intent);

    static bool chosenProvider();

public:
    // Chat requests, planning turns, freezing and rechecking.
    using Messages = std::optional<std::vector<ChatMessage>>;

    // What the centre reaches outside itself: the program's own by default, replaced in tests.
    struct Surroundings {
        // Adds a message to the assistant's chat.
        std::function<void(ChatMessage)> appendMessage;
        // The owner's own AI for a request without intent; none when it cannot be asked.
        std::function<std::optional<AgentAI>()> ownAI;
        std::function<std::vector<MailAccount>()> mailAccounts;
        // What the inbox remembers for the agent, oldest first.
        std::function<std::vector<InboxItem>()> inboxMemory;
        // Whether a reminder lies in the program's own reminder list.
        std::function<bool(const std::string& reminderID)> inAgentList;
        // Asks for access to the contacts once, and calls back when the owner has answered.
        std::function<void(std::function<void()> answered)> requestContacts;
        // A person's e-mail addresses and phone numbers; called on a worker thread.
        AgentPlanner::Lookup addresses;
        AgentPlanner::Lookup phones;
        // Runs work on a worker thread, then `then` on the main queue.
        std::function<void(std::function<void()> work, std::function<void()> then)> offload;
        // Where waits come back and whose clock is the centre's time (the executor's too); none:
        // the program's queue and the system clock.
        platform::MainQueue* queue = nullptr;

        static Surroundings program();
    };
    Surroundings around = Surroundings::program();

    platform::MainQueue& queue() const;
    AgentDate now() const;

    // Answers a chat request that is a task for the agent: a tool run for an engine that runs
    // tools, else one planning turn. done gets none when the centre gives no answer.
    void handle(std::string text, std::vector<ChatTurn> history, tessel::Persona persona, AgentAI engine,
                AgentDate now, std::function<void(Messages)> done);
    // Freezes an act a tool run proposes, shows its card and runs it when its tier allows; else
    // waits up to `wait` seconds for the owner. done gets the state the card reached.
    void submit(AgentAction action, Origin origin, std::string ownerWords, double wait,
                std::function<void(CardState)> done);
    // The last chat message of a tool run that ended so.
    std::vector<ChatMessage> messages(const LoopStop& stop) const;
    void beginRun();
    void note(const LoopEvent& event);
    // A recipient of the answer's action has a name but no address.
    static bool namesWithoutAddress(const nlohmann::json& answer);

    // The one place an act becomes a card: the account settled, the guards run, the policy's
    // decision, the owner's AI's second review when wanted, and the card stored as proposed.
    void freeze(AgentAction action, Origin origin, std::string ownerWords, std::optional<AgentAI> engine,
                std::optional<std::string> goal, AgentDate now, std::function<void(FrozenAction)> done);
    // The guards again, with the centre's current time, for a card about to run.
    std::vector<Concern> recheck(const AgentAction& action, const std::string& id,
                                 const std::optional<std::string>& words) const;
    // A mail act with its sending account settled; every other act unchanged.
    AgentAction withAccount(AgentAction action) const;
    // The owner's own mail addresses, lower case.
    std::set<std::string> ownerAddresses() const;

private:
    std::vector<Concern> guardCheck(const AgentAction& action, Origin origin, std::string_view ownerWords,
                                    AgentDate proposedAt, AgentDate now,
                                    const std::optional<std::string>& excluding) const;
    void plan(std::string text, nlohmann::json answer, AgentAI engine, AgentDate now,
              std::function<void(Messages)> done);
    void planned(std::string text, nlohmann::json answer, AgentPlan plan, AgentAI engine, AgentDate now,
                 std::function<void(Messages)> done);
    void waitFor(std::string watched, AgentDate deadline, std::function<void(CardState)> done);
    // Runs a proposed card whose tier lets it run at once.
    void runAtOnce(const std::string& id, std::function<void(CardState)> done);
    Executor::Recheck recheckFor(const std::string& id);

    // Callbacks that outlive the centre find this gone and do nothing.
    std::shared_ptr<char> planAlive_ = std::make_shared<char>();
    std::vector<platform::Cancellable> planWaits_;

public:
    // Choosing a contact, performing cards, mail acts.
    // The acts' ways out of the centre: the program's own by default, replaced in tests.
    struct Hands {
        using Failed = std::function<void(std::exception_ptr failure)>;  // null: it worked

        // The calendar, reminder, message and KakaoTalk acts; agentOnly keeps the calendar and
        // reminder acts inside the program's own calendar and list.
        std::function<void(const AgentAction& action, const std::string& id, bool agentOnly,
                           std::function<void(Executor::Performed)> done)>
            native;
        // Opens a mail compose window filled with the draft, on the main thread.
        std::function<void(const MailDraft& draft, Failed done)> prepareMail;
        // Takes back a calendar or reminder act by the undo id it gave.
        std::function<void(const std::string& undoID, Failed done)> calendarUndo;
        // The account's app password; called on a worker thread.
        std::function<std::optional<std::string>(const MailAccount& account)> password;
        // One SMTP send; called on a worker thread.
        std::function<MailSendResult(const MailDraft& draft, const MailAccount& from, const std::string& password,
                                     const std::string& messageID, const std::optional<std::string>& inReplyTo,
                                     AgentDate now, const std::optional<std::string>& fromName)>
            smtp;
        // Shows the new card in the chat where the old one was.
        std::function<void(const std::string& oldID, const std::string& newID)> replaceProposal;
        // The price summary of a shop search; never fails.
        std::function<void(const std::string& query, std::function<void(std::string)> done)> shopSummary;

        static Hands program();
    };
    Hands hands = Hands::program();

    // Does the act of a card for the executor. Made once; it holds the centre weakly, so a call
    // after the centre is gone fails.
    Executor::Perform perform();
    // Goes on with the planning answer that waited for the owner to pick the contact at index.
    void choose(int index, std::function<void(std::vector<ChatMessage>)> done);
    // The card's confirm button: approves the card, runs it and lets a goal waiting on it go on.
    void approve(const std::string& id, std::function<void()> done = {});
    // The owner typed the address of the recipient at index: a new card replaces the old one.
    void retype(const std::string& id, int index, const std::string& address, std::function<void()> done = {});
    // The card's undo button: takes back a done calendar or reminder act and says so in the chat.
    void undo(const std::string& id, std::function<void()> done = {});

private:
    void act(const AgentAction& action, const std::string& id, std::function<void(Executor::Performed)> done);
    void sendMail(const MailDraft& mail, const std::string& id, std::optional<std::string> inReplyTo,
                  std::function<void(Executor::Performed)> done);
    void sendSMTP(const MailDraft& mail, const MailAccount& account, const std::string& id,
                  std::optional<std::string> inReplyTo, std::function<void(Executor::Performed)> done);
    Executor::Performed createGoal(const GoalDraft& draft, const std::string& id);
    void undoAct(const std::string& actionID, std::function<void(Executor::Performed)> done);
    // The undo id of a done card that has not been taken back yet.
    std::optional<std::string> undoIDFor(const std::string& cardID) const;

    std::optional<Executor::Perform> perform_;
    // Cards whose act was taken back: a second undo would claim what it did not do.
    std::set<std::string> undone_;
    // Callbacks that outlive the centre find this gone and do nothing.
    std::shared_ptr<char> performAlive_ = std::make_shared<char>();

public:
    // Tool runs.
    // Carries a chat request out as a tool run of the owner's own AI: the model reads, proposes
    // acts as cards and ends the run; done gets the one message of its ending.
    void runTools(std::string text, std::vector<ChatTurn> history, tessel::Persona persona, AgentAI engine,
                  AgentDate now, std::function<void(Messages)> done);
    // The progress text shown while a tool of that name runs.
    static std::string progressLine(std::string_view tool, std::string_view note);
    // The words speak of sending something to someone.
    static bool mentionsPeople(std::string_view text);
    static std::string runPrompt(std::string_view text, const std::vector<ChatTurn>& history, AgentDate now,
                                 const std::vector<std::string>& context, tessel::Language language);
    // Tells the model which accounts it may send from; empty when there is no choice to make.
    std::vector<std::string> mailAccountLines() const;
    // The personal read tools over these reads; the facts are those remembered now.
    static AgentToolHost::Reads reads(std::shared_ptr<const PersonalReads> personal, const OwnerMemory& memory);

    ToolRunServices runServices = ToolRunServices::live();

    // Web acts and hand-off.
    // The agent's on-screen browser of the chat runs, made at its first use and kept from then
    // on; none while browser use is off.
    std::shared_ptr<AgentBrowsing> chatBrowser();
    // Carries out an approved web step in the chat browser, once the page still shows the element
    // the card was made for; failures are AgentFailure with the owner's reason.
    Executor::Performed performWeb(const WebStep& step);
    // Tells the owner's phone, when they are away, that the browser waits for them.
    void handOffAlert();

private:
    // The host of a chat run; its reads are set by the run.
    std::shared_ptr<AgentToolHost> makeHost(const std::string& words);
    void drive(const AgentAI& engine, ToolRunJob job, std::shared_ptr<AgentToolHost> host,
               std::function<void(LoopStop)> done);

    std::shared_ptr<char> toolsAlive_ = std::make_shared<char>();
    std::shared_ptr<AgentBrowsing> chatBrowser_;

public:
    // Phone cards and message acts.
    // What one send through the Messages app gave.
    struct MessageSent {
        enum class Kind { sent, notAllowed, failed };
        Kind kind = Kind::sent;
        std::string message;  // the failure's text, for failed and notAllowed
    };

    // The phone pushes and the message app: the program's own by default, replaced in tests.
    struct PhoneHands {
        // The assistant's phone settings: pushes on, ntfy chosen (else Pushover), the owner's topic.
        std::function<bool()> on;
        std::function<bool()> ntfy;
        std::function<std::string()> topic;
        // The program's own topic the card buttons answer to.
        std::function<std::string()> replyTopic;
        // Posts a ready ntfy JSON body to the service's root; the answer is dropped.
        std::function<void(std::string json)> postCard;
        // Reads back the answer the buttons of the card's push give, while the card waits.
        std::function<void(const std::string& cardID)> awaitReply;
        // A plain push through the chosen service; the answer is dropped.
        std::function<void(std::string title, std::string body)> plain;
        // Sends the text to each address in turn, stopping at the first failure; notAllowed, with
        // what is missing, without a phone that takes texts. Blocks: off the main thread.
        std::function<MessageSent(const std::vector<std::string>& addresses, const std::string& body)> sendMessages;
        // Opens the phone's SMS window with the body typed in and returns the line to show;
        // throws NativeActionError with what is missing. Blocks: off the main thread.
        std::function<std::string(const std::vector<std::string>& addresses, const std::string& body)> composeMessage;

        static PhoneHands program();
    };
    PhoneHands phoneHands = PhoneHands::program();

    // Tells the owner's phone that a card waits, without its contents. Returns at once and never
    // fails.
    void pushCard(const FrozenAction& card);
    // Sends an approved message card to every recipient through the phone. done gets the result,
    // AgentFailure (nothing went out) or MailUnknown.
    void performMessage(const std::vector<Recipient>& to, const std::string& body,
                        std::function<void(Executor::Performed)> done);
    // Opens the phone's SMS window for an approved message draft. done gets the line to show, or
    // AgentFailure with what is missing.
    void prepareMessage(const std::vector<Recipient>& to, const std::string& body,
                        std::function<void(Executor::Performed)> done);

};

}  // namespace kettlemoor
