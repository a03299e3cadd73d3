#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kettlemoor::InboxQuery {

struct Sender {
    std::string name;  // lower case
    bool strict = false;
    friend bool operator==(const Sender&, const Sender&) = default;
};

// The sender an inbox question asks about ("민수한테 온 문자"), or none. follow: the question
// follows a previous one, so a bare "민수는?" names a sender too.
std::optional<Sender> sender(std::string_view question, bool follow);

}  // namespace kettlemoor::InboxQuery
