#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kettlemoor {

// The unread messages of the desktop's own mail program, Evolution, read without any account
// data of the program: from the summary Evolution keeps of each account's folders, read only and
// only while Evolution runs, so the program never starts it. No state: telling new mail from old
// is left to the caller, and nothing here polls by itself or announces what it finds.
namespace MailLink {

// The most messages one poll gives.
inline constexpr int limit = 20;

struct Item {
    std::string id;       // the message's uid in its account's inbox
    std::string sender;   // the display name, as name() makes it
    std::string subject;  // on one line; empty when the message has none
    friend bool operator==(const Item&, const Item&) = default;
};

struct Poll {
    enum class Kind : std::uint8_t {
        unread,       // Evolution's inboxes were read; items holds their unread messages (maybe none)
        denied,       // Evolution's store is there, but this user may not read it
        unavailable,  // Evolution does not run, or its store gave no usable answer in time
    };
    Kind kind = Kind::unavailable;
    std::vector<Item> items;
    friend bool operator==(const Poll&, const Poll&) = default;
};

// One mail account's summary in Evolution's store.
struct Store {
    std::string account;            // the account's uid in Evolution Data Server
    std::filesystem::path summary;  // its folders.db
    friend bool operator==(const Store&, const Store&) = default;
};

// What a poll looks at.
struct Evolution {
    // Evolution runs for this user.
    std::function<bool()> running;
    // Blocks: the stores of the mail accounts Evolution Data Server lists; none when it does not
    // answer.
    std::function<std::optional<std::vector<Store>>()> stores;
    // A poll that has not read every store by then answers unavailable.
    std::chrono::milliseconds timeLimit{std::chrono::seconds(60)};

    // A process "evolution" of this user; the stores of programStores.
    static Evolution program();
};

// The program's accounts' stores, listed through the calendar module; main gives it
// (installProgramSeams) before any mode runs. Unset: no stores.
inline std::optional<std::vector<Store>> (*programStores)() = nullptr;

// One look at the unread messages of Evolution's inboxes. When Evolution does not run, `done`
// gets unavailable at once; otherwise the stores are read off the main thread and `done` runs
// on the main queue.
void poll(const std::function<void(Poll)>& done);
void poll(Evolution evolution, std::function<void(Poll)> done);

// The reading itself, blocking: the inboxes of every store, newest first across them, up to
// `limit` messages. Unread when at least one inbox was read; else denied when a store was closed
// to this user; else (also past the time limit) unavailable.
Poll read(const Evolution& evolution);

// The item of a message as Evolution keeps it: the sender's name, the subject on one line
// (line breaks become spaces, spaces and tabs trimmed at both ends).
Item item(std::string_view uid, std::string_view from, std::string_view subject);

// The display name of a sender field: the name before "<" without quotes, else the local part
// of a bare address, else the trimmed field.
std::string name(std::string_view sender);

}  // namespace MailLink

}  // namespace kettlemoor
