#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kettlemoor {

// Evolution's summary of one mail account's folders, the SQLite file folders.db: its table
// "folders" names every folder, and a table per folder, named for the folder, holds a row per
// message with its uid, its flags, subject and sender. It is read in a read-only connection of
// its own, which never writes and never holds a lock Evolution waits for.
struct EvolutionSummary {
    struct Message {
        std::string uid;
        std::string from;     // as Evolution keeps it: "Name <address>", or an address
        std::string subject;  // empty when the message has none
        double received = 0;  // seconds since 1970; when sent where the summary keeps no arrival
        friend bool operator==(const Message&, const Message&) = default;
    };

    struct Unread {
        enum class Kind : std::uint8_t {
            read,         // messages holds the inbox's unread messages (maybe none)
            denied,       // the file or its folder is there but closed to this user
            unavailable,  // missing, not a plain file, not such a summary, or still locked at the deadline
        };
        Kind kind = Kind::unavailable;
        std::vector<Message> messages;
    };

    // Up to `limit` unread messages of the inbox (the folder named "INBOX" in any case), newest
    // first, without those marked deleted or junk. A summary without an inbox has no unread
    // messages. Waits for a lock Evolution holds, and reads, only until `deadline`.
    static Unread unreadInbox(const std::filesystem::path& file, int limit, std::chrono::steady_clock::time_point deadline);
};

}  // namespace kettlemoor
