#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Kettlemoor/Assistant/Inbox/InboxItem.hpp"
#include "Kettlemoor/Mail/InboxAccess.hpp"
#include "Kettlemoor/Mail/InboxBatcher.hpp"
#include "Kettlemoor/Mail/InboxMemory.hpp"
#include "Platform/Clock.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

class InboxSettings;
class MailAccounts;

// Turns new inbox items into one short line at a time that the character says: one batch per
// kind, at most one kind per flush. Remembers the last items for the agent, and what the last
// probe found of the sources the settings page shows. Main thread only, except the static memory
// reads.
class InboxCenter {
public:
    using Kind = InboxItem::Kind;

    // What a flush asks of the rest of the program.
    struct Hooks {
        std::function<bool()> muted;       // the bubbles are muted, or the screen may be shared
        std::function<bool()> polite;      // the persona speaks politely
        std::function<bool()> mailSwitch;  // the assistant's switch for new-mail alerts
        // Says the line in the assistant's bubble (aloud, repeatable, closable); true when shown.
        std::function<bool(const std::string& text)> say;
    };

    // What a refresh asks of this desktop. The three probes block; they run on background work.
    struct Probes {
        std::function<InboxAccess()> messages;
        std::function<InboxAccess()> notifications;
        std::function<std::vector<std::string>(int limit)> topApps;  // the most notifying programs
        std::function<void(std::function<void()>)> background;
        std::function<void(std::function<void()>)> main;  // runs work on the main thread
        // A screenshot run, with a settings suite of its own: the sample is shown, nothing probed.
        bool sampleRun = false;
        std::set<std::string> ownIDs;  // this program among the senders, never listed
    };

    static constexpr int topAppsLimit = 12;
    // The programs a screenshot run lists.
    static const std::vector<std::string> sampleApps;

    InboxCenter(InboxSettings& settings, MailAccounts& accounts, InboxMemory& memory, const platform::Clock& clock,
                Hooks hooks, Probes probes);
    InboxCenter(const InboxCenter&) = delete;
    InboxCenter& operator=(const InboxCenter&) = delete;

    // Over the shared settings, accounts and memory, saying through the shared speech bubbles.
    static InboxCenter& shared();

    // Queues the items in the kind's batch and remembers them.
    void add(const std::vector<InboxItem>& items, Kind kind);
    // Says at most one line, for the first kind (message, mail, notification) that has one ready.
    // A kind that is off loses its batch; a line the bubble refuses goes back into its batch.
    void flush();

    // Probes the sources that are on, and the programs that notify most, in the background; the
    // results replace the ones shown on the main thread. Does nothing while both sources are off.
    void refresh();
    // The last probe of each source; none until one was probed.
    const std::optional<InboxAccess>& messagesAccess() const { return messagesAccess_; }
    const std::optional<InboxAccess>& notificationsAccess() const { return notificationsAccess_; }
    // The programs with the most notifications, most first, as the settings page lists them.
    const std::vector<std::string>& topApps() const { return topApps_; }

    // Display names of senders, filled and read by the settings page.
    std::map<std::string, std::string> appNames;
    // Before the probe results change.
    platform::Signal<> willChange;

    // Makes the program's memory forget previews of, or items of, a kind.
    static void forget(Kind kind, bool previewOnly, const InboxMemory::Filter& only = {});
    // The program's memory for the agent, oldest first, without the items of mail accounts that
    // are gone or off. Reads the shared accounts, so main thread only.
    static std::vector<InboxItem> memory();
    static std::vector<InboxItem> memory(const InboxMemory& memory, const MailAccounts& accounts);

private:
    void publish(std::optional<InboxAccess> messages, std::optional<InboxAccess> notifications,
                 std::vector<std::string> apps);

    InboxSettings& settings_;
    MailAccounts& accounts_;
    InboxMemory& memory_;
    const platform::Clock& clock_;
    Hooks hooks_;
    Probes probes_;
    std::map<Kind, InboxBatcher> batches_;
    std::optional<InboxAccess> messagesAccess_;
    std::optional<InboxAccess> notificationsAccess_;
    std::vector<std::string> topApps_;
};

}  // namespace kettlemoor
