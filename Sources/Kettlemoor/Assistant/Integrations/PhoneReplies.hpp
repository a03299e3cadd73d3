#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Assistant/Integrations/Phone.hpp"

// The answers the buttons of an approval-card push post to the program's reply topic, read back
// from the ntfy service.
namespace kettlemoor::Phone {

struct Answer {
    Reply reply = Reply::later;
    std::string cardID;  // as the button carried it: the card id in upper case
    friend bool operator==(const Answer&, const Answer&) = default;
};

// The address that gives what was posted to the reply topic since `since` (seconds since 1970)
// at once, without waiting for more: the base, the topic and "/json?poll=1&since=…". None for a
// topic that could not be part of an address.
std::optional<std::string> pollURL(std::string_view base, std::string_view replyTopic, long long since);

// The answers in the service's reply, one JSON object a line, oldest first. Lines that are no
// posted message, or whose message is no "<word>:<card id>", are skipped.
std::vector<Answer> answers(std::string_view reply);

}  // namespace kettlemoor::Phone
