#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Kettlemoor/Assistant/Engines/BYOAPIClient.hpp"
#include "Kettlemoor/Assistant/Engines/BYOSettings.hpp"
#include "Kettlemoor/Assistant/Integrations/CalendarStore.hpp"
#include "Kettlemoor/Assistant/Engines/ChatError.hpp"
#include "Kettlemoor/Assistant/Inbox/MailAppLink.hpp"
#include "Kettlemoor/Assistant/Integrations/Phone.hpp"
#include "Kettlemoor/Mail/Phone/KdeConnect.hpp"
#include "Kettlemoor/UI/Assistant/Settings/CalendarAccess.hpp"
#include "Kettlemoor/UI/Assistant/Settings/MailAccountsModel.hpp"
#include "Platform/Signal.hpp"

namespace platform {
class MainQueue;
class SecretStore;
}  // namespace platform

namespace kettlemoor {

class AppOpener;
class AssistantSettings;
class BYOStore;
class InboxCenter;
class InboxSettings;
class Pasteboard;
struct PopoverMemory;

// What the own-AI panel asks outside the program. key and program block while they run and are
// called off the main thread; programPath is asked each time the rows are drawn.
struct OwnAIChecks {
    using Models = BYOAPIClient::Models;
    using KeyOutcome = std::variant<Models, ChatError>;

    std::function<KeyOutcome(BYOProvider, const std::string& key)> key;
    std::function<std::optional<std::string>(BYOProvider)> programPath;
    // A short test of the program with the model: none when it is ready, else what is wrong.
    std::function<std::optional<std::string>(BYOProvider, const std::string& model)> program;

    // Through the program's own engines.
    static OwnAIChecks live();
};

// The stores and services the settings page works over: the program's shared ones, or a test's.
struct SettingsPageServices {
    AssistantSettings& assistant;
    BYOStore& byo;
    PopoverMemory& memory;
    platform::MainQueue& queue;
    platform::SecretStore& keyring;
    // Sends the user out of the program to a link, remembering the panel to come back to.
    std::function<void(std::string_view url, std::optional<std::string> anchor)> openSettings;
    // Takes down the speech line now shown.
    std::function<void()> dismissBubble;
    // Runs work off the main thread.
    std::function<void(std::function<void()>)> background;
    OwnAIChecks checks;
    InboxSettings& inbox;
    InboxCenter& inboxCenter;
    Pasteboard& pasteboard;
    // Carries the phone pushes.
    Phone::Transport pushTransport;
    CalendarAccess calendarAccess;
    // Runs a prompt of the system while the popover keeps its place and the panel to come back
    // to; the prompt calls what it is given once the user has answered.
    std::function<void(std::optional<std::string> anchor, std::function<void(std::function<void()> answered)> prompt)>
        holdPrompt;
    MailAccountsModel mailAccounts;
    // The removal question with "빼기" and "취소", answered once with whether to remove.
    std::function<void(const std::string& title, const std::string& message, std::function<void(bool remove)> answered)>
        confirmRemoval;
    // Why lines are not read aloud on this machine (no speech service, no Korean voice); none when
    // they are, and when unset.
    std::function<std::optional<std::string>()> voiceSilence;
    // The phone that takes text messages through KDE Connect; blocks, so it runs as background
    // work. Unset: no phone.
    std::function<KdeConnect::Found()> textsPhone;
    // Starts the desktop's other programs; unset: the desktop's own launchers.
    AppOpener* opener = nullptr;
    // One look at Evolution's unread mail, answered on the main thread (the mail link's poll).
    std::function<void(std::function<void(MailLink::Poll)>)> mailPoll;

    static SettingsPageServices shared();
};

// The page's transient state, made with the page and dropped with it. Work that a panel starts
// holds the state until it ends, so a check that outlives the page still finishes.
struct SettingsPageState {
    explicit SettingsPageState(SettingsPageServices services) : services(std::move(services)) {}

    SettingsPageServices services;

    std::string byoKey;                  // the key field, as typed
    std::optional<std::string> byoNote;  // the own-AI panel's result line
    bool byoChecking = false;
    std::map<std::string, std::string> lineDrafts;  // slot id -> the field as typed
    bool showLines = false;
    std::optional<std::string> anchor;  // the panel to scroll to when the page opens
    std::optional<std::string> calendarNote;   // under the calendar switch
    std::optional<std::string> remindersNote;  // under the reminders switch
    std::optional<std::string> mailNote;       // under the Evolution mail switch
    std::optional<std::string> phoneNote;      // the test push's result line
    bool sending = false;                      // a test push is on its way
    // How often each access switch has been changed, so that only the answer to its latest
    // turn-on counts.
    std::map<CalendarEntity, unsigned> accessTurns;
    unsigned mailTurns = 0;  // the same for the Evolution mail switch

    // After each change of the state above.
    platform::Signal<> changed;
};

}  // namespace kettlemoor
