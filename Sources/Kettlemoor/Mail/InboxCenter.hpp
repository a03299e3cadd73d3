#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Kettlemoor/Assistant/Inbox/InboxItem.hpp"
#include "Kettlemoor/Mail/InboxBatcher.hpp"
#include "Kettlemoor/Mail/InboxMemory.hpp"
#include "Platform/Clock.hpp"

namespace kettlemoor {

class InboxSettings;
class MailAccounts;

// Turns new inbox items into one short line at a time that the character says: one batch per
// kind, at most one kind per flush. Remembers the last items for the agent. Main thread only,
// except the static memory reads.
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

    InboxCenter(InboxSettings& settings, MailAccounts& accounts, InboxMemory& memory, const platform::Clock& clock,
                Hooks hooks);
    InboxCenter(const InboxCenter&) = delete;
    InboxCenter& operator=(const InboxCenter&) = delete;

    // Over the shared settings, accounts and memory, saying through the shared speech bubbles.
    static InboxCenter& shared();

    // Queues the items in the kind's batch and remembers them.
    void add(const std::vector<InboxItem>& items, Kind kind);
    // Says at most one line, for the first kind (message, mail, notification) that has one ready.
    // A kind that is off loses its batch; a line the bubble refuses goes back into its batch.
    void flush();

    // Makes the program's memory forget previews of, or items of, a kind.
    static void forget(Kind kind, bool previewOnly, const InboxMemory::Filter& only = {});
    // The program's memory for the agent, oldest first, without the items of mail accounts that
    // are gone or off. Reads the shared accounts, so main thread only.
    static std::vector<InboxItem> memory();
    static std::vector<InboxItem> memory(const InboxMemory& memory, const MailAccounts& accounts);

private:
    InboxSettings& settings_;
    MailAccounts& accounts_;
    InboxMemory& memory_;
    const platform::Clock& clock_;
    Hooks hooks_;
    std::map<Kind, InboxBatcher> batches_;
};

}  // namespace kettlemoor
