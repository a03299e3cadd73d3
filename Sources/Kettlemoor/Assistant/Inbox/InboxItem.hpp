#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kettlemoor {

// One received item of the user's inbox: a text message, a mail or another program's notification.
struct InboxItem {
    enum class Kind { message, mail, notification };
    static constexpr std::array<Kind, 3> kinds{Kind::message, Kind::mail, Kind::notification};

    Kind kind = Kind::message;
    std::string who;                     // the sender as a line says it; for a notification, the app
    std::optional<std::string> preview;  // the text, the subject or the notification's text
    double date = 0;                     // seconds since 1970
    std::optional<std::string> via;      // the channel it came through
    std::optional<std::string> account;  // for mail: the account it came from

    friend bool operator==(const InboxItem&, const InboxItem&) = default;

    static std::string_view raw(Kind kind);
    // Only the three lower-case raw texts name a kind.
    static std::optional<Kind> kindNamed(std::string_view raw);
};

}  // namespace kettlemoor
