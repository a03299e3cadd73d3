/*
 * Runs a real AgentCenter with its outward calls replaced by lambdas that record what they were
 * given and hand back a scripted answer. A test sets the answers, adds a card with add or done,
 * calls perform, and then looks at the recorded calls and the outcome. The lambdas read the
 * fixture's fields when they are called, so an answer can be changed at any point before the act
 * runs. The free functions at the end turn an outcome into plain text or an undo id for
 * comparison.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Agent/Cards/CardFixtures.hpp"
#include "Kettlemoor/Agent/Center/AgentCenter.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/TempFolder.hpp"

namespace kettlemoor::acttest {

// A centre whose every way out is recorded here: the native hands, the compose window, the
// calendar's undo, the keyring, SMTP and the chat. Work meant for a worker runs at once.
struct AgentCenterActs : testing::Test {
    struct NativeCall {
        AgentActionType type;
        bool agentOnly;
    };
    struct SMTPCall {
        MailDraft draft;
        std::string password, messageID;
        std::optional<std::string> inReplyTo, fromName;
    };

    testsupport::TempFolder folder;
    std::shared_ptr<platform::SettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    // Declared before center and therefore destroyed after it, which matters because the centre is
    // given a pointer to this queue.
    platform::ManualQueue queue;
    std::unique_ptr<AgentCenter> center;

    std::vector<MailAccount> accounts;
    std::vector<ChatMessage> chat;
    std::optional<AgentAI> ownAI = AgentAI{};

    std::vector<NativeCall> nativeCalls;
    // Holds either a result or an exception pointer, so a test makes the native hand fail by
    // assigning the latter.
    Executor::Performed nativeAnswer = PerformResult{"적었어요", std::string("e:1")};
    std::vector<MailDraft> composed;
    // Null until a test sets it, and handed as it is to the callback after the draft has been
    // recorded. undoFailure works the same way for the calendar.
    std::exception_ptr composeFailure;
    std::vector<std::string> undone;
    std::exception_ptr undoFailure;
    std::optional<std::string> password = std::string("app-password");
    std::vector<SMTPCall> sends;
    MailSendResult smtpAnswer{MailSendResult::Sent{"id"}};
    std::vector<std::pair<std::string, std::string>> replaced;

    AgentCenterActs() { reopen(); }

    // Builds a new centre on the same settings store and folder, much like a restart: stored cards
    // are read again, while recorded calls and scripted answers stay. The old centre is destroyed
    // once the new one exists. The hooks belong to the centre object, so they have to be set again
    // each time.
    void reopen() {
        center = std::make_unique<AgentCenter>(store, folder.path() / "Agent", [] { return true; },
                                               Executor::queueDelay(queue));
        auto& around = center->around;
        around.queue = &queue;
        // Runs both parts on the caller's stack, work before then, so a test sees the final effect
        // without driving a worker.
        around.offload = [](std::function<void()> work, std::function<void()> then) {
            work();
            then();
        };
        around.ownAI = [this] { return ownAI; };
        around.mailAccounts = [this] { return accounts; };
        around.appendMessage = [this](ChatMessage message) { chat.push_back(std::move(message)); };
        around.inboxMemory = [] { return std::vector<InboxItem>{}; };
        auto& hands = center->hands;
        hands.native = [this](const AgentAction& action, const std::string&, bool agentOnly,
                              std::function<void(Executor::Performed)> done) {
            // Recorded before the callback runs, because the callback continues the act at once
            // and whatever follows should already find this call in the list.
            nativeCalls.push_back({action.type(), agentOnly});
            done(nativeAnswer);
        };
        hands.prepareMail = [this](const MailDraft& draft, AgentCenter::Hands::Failed done) {
            composed.push_back(draft);
            done(composeFailure);
        };
        hands.calendarUndo = [this](const std::string& undoID, AgentCenter::Hands::Failed done) {
            undone.push_back(undoID);
            done(undoFailure);
        };
        // Looked up on each call; setting the field to nullopt plays an account with no stored
        // password.
        hands.password = [this](const MailAccount&) { return password; };
        hands.smtp = [this](const MailDraft& draft, const MailAccount&, const std::string& secret,
                            const std::string& messageID, const std::optional<std::string>& inReplyTo, AgentDate,
                            const std::optional<std::string>& fromName) {
            sends.push_back({draft, secret, messageID, inReplyTo, fromName});
            return smtpAnswer;
        };
        hands.replaceProposal = [this](const std::string& oldID, const std::string& newID) {
            replaced.emplace_back(oldID, newID);
        };
    }

    AgentDate now() const { return cardtest::now(queue.clock()); }

    // A stored card of the tier, proposed now.
    std::string add(AgentAction action, Tier tier = Tier::confirm) {
        // Puts the card straight into the pending store without going through freeze, so no policy
        // decision or review touches it and the tier is exactly the one given.
        auto card = cardtest::card(std::move(action), now(), Origin::chat, tier);
        center->pending.add(card, now());
        return card.id;
    }
    // A stored card that is done with the undo id.
    std::string done(AgentAction action, std::optional<std::string> undoID) {
        // The card has to be added first, because set ignores an id the store does not hold.
        const auto id = add(std::move(action));
        center->pending.set(id, {CardState::Done{"했어요", std::move(undoID)}}, now());
        return id;
    }

    // What perform gave for the act of the card id.
    Executor::Performed perform(const AgentAction& action, const std::string& id) {
        // The callback writes to this local by reference, so it must be called before perform
        // returns. That holds here because the hooks answer at once; no answer at all marks the
        // test as failed.
        std::optional<Executor::Performed> outcome;
        center->perform()(action, id, [&](Executor::Performed performed) { outcome = std::move(performed); });
        EXPECT_TRUE(outcome) << "perform must answer";
        return outcome ? *outcome : Executor::Performed(std::exception_ptr());
    }

    static MailAccount account(MailPreset preset, std::string user, bool on = true) {
        MailAccount made;
        made.preset = preset;
        made.host = "imap.example.com";
        made.user = std::move(user);
        made.on = on;
        return made;
    }
};

// The summary of a result, or "failed: " / "unknown: " and the reason.
inline std::string text(const Executor::Performed& outcome) {
    if (const auto* result = std::get_if<PerformResult>(&outcome)) return result->summary;
    try {
        // Rethrowing is how the type of a stored exception is found. Handlers are tried in order:
        // MailUnknown gets its own prefix, other standard exceptions give their message, and
        // anything else falls through to the plain text below.
        std::rethrow_exception(std::get<std::exception_ptr>(outcome));
    } catch (const MailUnknown& unknown) {
        return "unknown: " + unknown.reason;
    } catch (const std::exception& error) {
        return std::string("failed: ") + error.what();
    }
    return "failed";
}

// Gives nullopt both for a failed act and for a result without an undo id, so a test that must
// tell them apart also checks text().
inline std::optional<std::string> undoID(const Executor::Performed& outcome) {
    const auto* result = std::get_if<PerformResult>(&outcome);
    return result ? result->undoID : std::nullopt;
}

}  // namespace kettlemoor::acttest
