#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kettlemoor {

// The facts the program keeps about one fetched message.
struct IMAPMail {
    std::int64_t uid = 0;
    std::string sender;            // display name, else the address's local part; may be empty
    std::string subject;           // decoded; empty when absent
    std::optional<double> date;    // seconds since 1970; none when absent or unreadable
    bool seen = false;

    friend bool operator==(const IMAPMail&, const IMAPMail&) = default;
};

}  // namespace kettlemoor
