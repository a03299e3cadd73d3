/*
 * Builds the world a settings page needs, with real settings and stores over one memory store and
 * fakes for whatever would reach outside. The page state receives its services as callbacks that
 * record calls in PageWorld's public lists or return values the test has set. Calls with a later
 * outcome keep their completion, and the test invokes it when it wants the answer to arrive.
 * Background jobs from the page and the inbox centre gather in one list, which finishWork() runs
 * before it drains the manual queue. The callbacks point back into the fixture, so it must stay in
 * place while the page is in use.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "Kettlemoor/App/Shell/PageMemory.hpp"
#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/Assistant/Engines/BYOStore.hpp"
#include "Kettlemoor/Mail/InboxCenter.hpp"
#include "Kettlemoor/Mail/InboxMemory.hpp"
#include "Kettlemoor/Mail/InboxSettings.hpp"
#include "Kettlemoor/Mail/MailAccounts.hpp"
#include "Kettlemoor/Services/Apps/AppOpener.hpp"
#include "Kettlemoor/Services/Pictures/Pasteboard.hpp"
#include "Kettlemoor/UI/Assistant/Settings/SettingsPageState.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Platform/WorkerPool.hpp"
#include "Support/MemoryKeyring.hpp"

namespace kettlemoor::settingspage {

using FakeKeyring = testsupport::MemoryKeyring;

// Keeps what was put on it, and how often it was cleared.
struct FakePasteboard final : Pasteboard {
    std::vector<std::string> strings;
    int clears = 0;
    void clearContents() override {
        ++clears;
        strings.clear();
    }
    // Appends instead of replacing, so a caller that forgets to clear first leaves the earlier
    // text visible to the test.
    void setString(std::string_view text) override { strings.emplace_back(text); }
};

// A mail accounts store in memory: the page's calls are recorded and answered when the test says.
struct FakeMailAccounts {
    std::vector<MailAccount> accounts;
    std::map<std::string, MailStatus> status;
    platform::Signal<> didChange;

    // One recorded request to add an account. Recording it does not touch accounts or status; the
    // test changes those itself and calls done to report the outcome.
    struct Add {
        MailPreset preset;
        std::string user, password;
        std::optional<std::string> host;
        int port;
        MailAccountsModel::Done done;
    };
    std::vector<Add> adds;
    std::vector<std::tuple<std::string, std::string, MailAccountsModel::Done>> retries;  // id, password, done
    std::vector<std::pair<std::string, bool>> switches;
    std::vector<std::string> removed;

    // The returned model captures this object and holds the address of its signal, so the fake
    // must not be moved and must outlive the model.
    MailAccountsModel model() {
        MailAccountsModel m;
        m.accounts = [this] { return accounts; };
        m.status = [this](const std::string& id) -> std::optional<MailStatus> {
            // Looks up with find, since operator[] would create a status for an unknown id and
            // make it look known from then on.
            const auto found = status.find(id);
            if (found == status.end()) return std::nullopt;
            return found->second;
        };
        m.label = [](const MailAccount& account) { return title(account.preset); };
        m.add = [this](MailPreset preset, std::string user, std::string password, std::optional<std::string> host, int port,
                       MailAccountsModel::Done done) {
            adds.push_back({preset, std::move(user), std::move(password), std::move(host), port, std::move(done)});
        };
        m.retry = [this](const std::string& id, std::string password, MailAccountsModel::Done done) {
            retries.emplace_back(id, std::move(password), std::move(done));
            // The status is changed before the signal goes out, so a listener that reads it during
            // emit() already sees the account being checked.
            status[id] = MailStatus::checking();
            didChange.emit();
        };
        // Only notes the switch; the entry in accounts keeps its old value unless the test updates
        // it.
        m.setOn = [this](const std::string& id, bool on) { switches.emplace_back(id, on); };
        m.remove = [this](const std::string& id) { removed.push_back(id); };
        m.didChange = &didChange;
        return m;
    }
};

// The page's stores over one memory settings store, a manual queue, and checks whose outcomes
// the test sets. Background work waits until finishWork() runs it.
struct PageWorld {
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    // Separate from the keyring below, which serves the page and the mail accounts, so a test can
    // make the phone's unusable without disturbing theirs.
    FakeKeyring phoneKeyring;  // where the assistant keeps the phone items
    AssistantSettings assistant{store, phoneKeyring};
    BYOStore byo{store};
    PopoverMemory memory;
    platform::ManualQueue queue;
    FakeKeyring keyring;
    InboxMemory inboxMemory;
    InboxSettings inbox{store, inboxMemory};
    FakePasteboard pasteboard;
    FakeMailAccounts mail;
    std::vector<std::pair<std::string, std::string>> questions;  // title, message
    // Holds the answer to the latest question only. A second question overwrites it, while
    // questions keeps both texts.
    std::function<void(bool)> answerQuestion;

    // Test pushes: each request, answered by the test through pushAnswers.
    std::vector<Phone::Request> pushes;
    std::vector<Phone::Answered> pushAnswers;

    // Access to the calendar or the reminders: whether a prompt may come, and the requests
    // waiting for the test's answer.
    bool mayPrompt = false;
    std::vector<std::pair<CalendarEntity, std::function<void(std::optional<std::string>)>>> accessRequests;
    std::vector<std::optional<std::string>> holdAnchors;  // one per prompt held
    // Goes up when a prompt is held and down when that prompt calls its release, so 0 after a
    // prompt means that it let go.
    int promptsOpen = 0;

    // Looks at Evolution's mail, each waiting for the test's answer.
    std::vector<std::function<void(MailLink::Poll)>> mailPolls;

    std::vector<std::pair<std::string, std::optional<std::string>>> opened;  // url, anchor
    // The desktop's programs: those installed start, each asked one is noted.
    struct Programs final : AppOpener {
        std::vector<std::string> installed, asked;
        // The id is noted whether or not the program is installed, so a test can tell a failed
        // start from one that was never tried.
        bool openApplication(std::string_view id) override {
            asked.emplace_back(id);
            return std::find(installed.begin(), installed.end(), id) != installed.end();
        }
        bool openURL(std::string_view) override { return false; }
    } programs;
    int dismissed = 0;
    std::vector<std::function<void()>> work;

    // The inbox centre, whose probes answer what the test sets, as background work.
    InboxAccess messagesProbe = InboxAccess::missing;
    InboxAccess notificationsProbe = InboxAccess::ok;
    std::vector<std::string> mostNotifying;
    // Counts the notification probe alone; the messages probe leaves it unchanged.
    int probes = 0;
    platform::WorkerPool workers{1};
    MailAccounts accounts{store, keyring, queue, workers, inboxMemory};
    InboxCenter inboxCenter{inbox, accounts, inboxMemory, queue.clock(), {},
                            InboxCenter::Probes{
                                .messages = [this] { return messagesProbe; },
                                .notifications =
                                    [this] {
                                        ++probes;
                                        return notificationsProbe;
                                    },
                                .topApps = [this](int) { return mostNotifying; },
                                .background = [this](std::function<void()> job) { work.push_back(std::move(job)); },
                                .main = [this](std::function<void()> job) { queue.post(std::move(job)); },
                                .sampleRun = false,
                                .ownIDs = {},
                            }};

    // The phone KDE Connect offers for text messages.
    KdeConnect::Found textsPhone{KdeConnect::Reach::ready, KdeConnect::Phone{"b_pixel", "Pixel"}};

    std::vector<std::string> keysChecked;
    OwnAIChecks::KeyOutcome keyOutcome = OwnAIChecks::Models{{"model-a", "model-b"}, std::nullopt};
    std::optional<std::string> programPath = "/usr/local/bin/claude";
    std::optional<std::string> programProblem;
    std::vector<std::string> programModels;  // the model of each program check

    // Has to come after the members that services() hands over or reads, because that method runs
    // during this initialisation.
    std::shared_ptr<SettingsPageState> state = std::make_shared<SettingsPageState>(services());

    // Collects the stores and callbacks for the page state. The values are matched by position, so
    // a new service must go at the same place here as in SettingsPageServices. The checks answer
    // at once, with the outcome the fixture holds at the moment of the call.
    SettingsPageServices services() {
        OwnAIChecks checks;
        checks.key = [this](BYOProvider, const std::string& key) {
            keysChecked.push_back(key);
            return keyOutcome;
        };
        checks.programPath = [this](BYOProvider) { return programPath; };
        checks.program = [this](BYOProvider, const std::string& model) {
            programModels.push_back(model);
            return programProblem;
        };
        return {assistant,
                byo,
                memory,
                queue,
                keyring,
                [this](std::string_view url, std::optional<std::string> anchor) { opened.emplace_back(url, anchor); },
                [this] { ++dismissed; },
                [this](std::function<void()> job) { work.push_back(std::move(job)); },
                std::move(checks),
                inbox,
                inboxCenter,
                pasteboard,
                [this](const Phone::Request& request, Phone::Answered done) {
                    pushes.push_back(request);
                    pushAnswers.push_back(std::move(done));
                },
                CalendarAccess{[this](CalendarEntity) { return mayPrompt; },
                               [this](CalendarEntity type, std::function<void(std::optional<std::string>)> done) {
                                   accessRequests.emplace_back(type, std::move(done));
                               }},
                [this](std::optional<std::string> anchor, std::function<void(std::function<void()>)> prompt) {
                    holdAnchors.push_back(std::move(anchor));
                    ++promptsOpen;
                    // The prompt runs inside this call and gets the release function, which it may
                    // keep and call later; until then the prompt counts as open.
                    prompt([this] { --promptsOpen; });
                },
                mail.model(),
                [this](const std::string& title, const std::string& message, std::function<void(bool)> answered) {
                    questions.emplace_back(title, message);
                    answerQuestion = std::move(answered);
                },
                {},
                [this] { return textsPhone; },
                &programs,
                [this](std::function<void(MailLink::Poll)> done) { mailPolls.push_back(std::move(done)); }};
    }

    // Runs the waiting background work, then what it handed to the main queue.
    void finishWork() {
        // The list is emptied before the jobs run, because a job may add more work, and growing
        // the vector being looped over would invalidate the loop. Such new work waits for the next
        // finishWork(), as does work added by what runs on the queue.
        auto jobs = std::move(work);
        work.clear();
        for (auto& job : jobs) job();
        queue.runPending();
    }
};

}  // namespace kettlemoor::settingspage
