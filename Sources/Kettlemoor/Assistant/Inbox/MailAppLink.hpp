#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kettlemoor {

// The unread messages of the desktop's own mail application, read without any account data of
// the program. Its answer is "OK" followed, per message, by a record separator (30), the id, a
// unit separator (31), the sender, a unit separator and the subject.
namespace MailLink {

inline constexpr char recordSep = '\x1e';
inline constexpr char fieldSep = '\x1f';

struct Item {
    std::int64_t id = 0;
    std::string sender;   // the display name, as name() makes it
    std::string subject;  // on one line; empty when the message has none
    friend bool operator==(const Item&, const Item&) = default;
};

struct Poll {
    enum class Kind : std::uint8_t {
        unread,       // the application answered; items holds its messages (maybe none)
        denied,       // the program may not control the application
        unavailable,  // the application is not running or gave no usable answer
    };
    Kind kind = Kind::unavailable;
    std::vector<Item> items;
    friend bool operator==(const Poll&, const Poll&) = default;
};

// One look at the unread messages; `done` runs on the caller's thread. No mail application that
// the program can script runs on this desktop, so the answer is always unavailable, at once.
void poll(const std::function<void(Poll)>& done);

// The messages of an answer in its order, or none when the text is no answer (it does not begin
// with "OK"). A message whose id is no decimal integer, or with fewer than two fields, is left out.
std::optional<std::vector<Item>> items(std::string_view text);

// The display name of a sender field: the name before "<" without quotes, else the local part
// of a bare address, else the trimmed field.
std::string name(std::string_view sender);

}  // namespace MailLink

}  // namespace kettlemoor
