// Agent/Reads holds personal reads and the mail reads.
#pragma once

#include <string>
#include <vector>

namespace kettlemoor {

// One contact of the owner's address book, as the agent's contacts read shows it.
struct ContactCard {
    std::string given, family, nickname, organization, jobTitle;
    std::vector<std::string> emails, phones;
    friend bool operator==(const ContactCard&, const ContactCard&) = default;
};

}  // namespace kettlemoor
