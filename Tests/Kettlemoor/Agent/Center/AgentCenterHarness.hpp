/*
 * Gives tests a real AgentCenter whose surroundings are plain fields of the fixture. The centre's
 * hooks read those fields when called, so a test can change accounts, inbox or engine answers
 * between two acts without building a new centre. Engine and worker calls finish before they
 * return, which lets freeze hand back the finished card directly. The functions at the end build
 * acts and a policy for the tests to share.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Agent/Center/AgentCenter.hpp"
#include "Kettlemoor/Assistant/Engines/ChatError.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/TempFolder.hpp"

namespace kettlemoor::testsupport {

// The owner's AI with scripted answers: a planning answer and a review answer, each of which may
// be missing (the call then fails). Records every prompt it was sent.
struct ScriptedAI final : StructuredEngine {
    std::optional<nlohmann::json> plan;
    std::optional<nlohmann::json> review;
    std::vector<std::string> planPrompts;
    std::vector<std::string> reviewPrompts;

    // The reviewer flag picks both the list to record in and the answer to give. The prompt is
    // recorded before the answer is looked at, so a call that fails still shows up in the list.
    nlohmann::json structured(const std::string&, const std::string& prompt, const nlohmann::json&,
                              bool reviewer) override {
        auto& asked = reviewer ? reviewPrompts : planPrompts;
        asked.push_back(prompt);
        const auto& answer = reviewer ? review : plan;
        if (!answer) throw ChatError::server("scripted failure");
        return *answer;
    }
};

// A centre on a temporary folder and a manual queue whose clock is the centre's time. Engine
// calls run at once; the chat, the mail accounts, the inbox and the contacts are plain values.
struct AgentCenterHarness : testing::Test {
    ::testsupport::TempFolder folder;
    std::shared_ptr<platform::SettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    platform::ManualQueue queue;
    std::shared_ptr<ScriptedAI> ai = std::make_shared<ScriptedAI>();
    // Shares the engine object with ai, so a script changed through ai takes effect in the next
    // call. Needs ai to be declared above, as fields are initialised in the order of their
    // declaration.
    std::optional<AgentAI> ownAI = AgentAI{BYOProvider::chatgpt, BYOSettings::Method::cli, "", ai};
    std::vector<ChatMessage> chat;
    std::vector<MailAccount> accounts;
    std::vector<InboxItem> inbox;
    std::map<std::string, std::vector<std::string>> addressBook, phoneBook;
    int contactRequests = 0;
    // Stays last among the fields: make() uses the settings store, the folder and the queue, which
    // must exist by then. For the same reason the centre is the first of them to be destroyed.
    std::unique_ptr<AgentCenter> center = make();

    std::unique_ptr<AgentCenter> make() {
        auto made = std::make_unique<AgentCenter>(store, folder.path() / "Agent", [] { return true; },
                                                  Executor::queueDelay(queue));
        auto& around = made->around;
        around.appendMessage = [this](ChatMessage message) { chat.push_back(std::move(message)); };
        around.ownAI = [this] { return ownAI; };
        around.mailAccounts = [this] { return accounts; };
        around.inboxMemory = [this] { return inbox; };
        around.inAgentList = [](const std::string&) { return false; };
        around.requestContacts = [this](std::function<void()> answered) {
            // Counts the request and answers at once, so the lookups that wait for an answer
            // follow within the same call.
            ++contactRequests;
            answered();
        };
        around.addresses = [this](const std::string& name) { return lookUp(addressBook, name); };
        around.phones = [this](const std::string& name) { return lookUp(phoneBook, name); };
        around.offload = [](std::function<void()> work, std::function<void()> then) {
            work();
            then();
        };
        around.queue = &queue;
        return made;
    }

    // Names must match exactly, and an unknown name gives an empty list instead of an error.
    static std::vector<std::string> lookUp(const std::map<std::string, std::vector<std::string>>& book,
                                           const std::string& name) {
        const auto found = book.find(name);
        return found == book.end() ? std::vector<std::string>{} : found->second;
    }

    // Sets the centre's time to seconds since 1970.
    void at(double seconds) { queue.clock().setNow(seconds); }

    // Uses the centre's current time as the moment of proposal, so call at() first when the time
    // matters. The callback fills a local by reference and must therefore run before the centre's
    // freeze returns; if it does not, the test is marked as failed and an empty card comes back.
    FrozenAction freeze(const AgentAction& action, Origin origin = Origin::chat, const std::string& words = "",
                        std::optional<std::string> goal = std::nullopt) {
        std::optional<FrozenAction> made;
        center->freeze(action, origin, words, ownAI, std::move(goal), center->now(),
                       [&made](FrozenAction card) { made = std::move(card); });
        EXPECT_TRUE(made.has_value());
        return made.value_or(FrozenAction{});
    }
};

// Two calls with the same title build equal acts, so tests can compare hashes and results against
// a fresh one.
inline AgentAction reminderFromOwner(std::string title = "우유 사기") {
    return {AgentAction::ReminderAdd{{std::move(title), std::nullopt, std::nullopt, true}}};
}

// The recipient is marked as coming from the owner's words, so the words given to freeze or
// recheck must contain the address. Without them the check reports a provenance concern.
inline AgentAction mailTo(std::string address, std::string body = "내일 봬요",
                          std::optional<std::string> account = std::nullopt) {
    return {AgentAction::MailSend{
        {std::move(account), {{std::nullopt, std::move(address), Provenance::ownerWords}}, {}, "회의", std::move(body)}}};
}

inline AgentAction memoryAdd() { return {AgentAction::MemoryAdd{"배송지", "서울"}}; }

// A standing rule that lets reminders into the program's own list run without a tap.
inline void allowReminders(AgentCenter& center) {
    // Sets two things together: the tier for adding reminders, and one standing rule for the same
    // type that is limited to the agent-reminders target.
    center.policy.set({{{AgentActionType::reminderAdd, Tier::preapproved}},
                       {{"0A1B2C3D-0000-4000-8000-000000000001", AgentActionType::reminderAdd, "agent-reminders", 5,
                         std::nullopt}}});
}

}  // namespace kettlemoor::testsupport
