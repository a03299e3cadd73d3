#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace kettlemoor {

// What doing an act gives back: the line that tells the owner what was done, and what can be
// undone (none when nothing can).
struct PerformResult {
    std::string summary;
    std::optional<std::string> undoID;
    friend bool operator==(const PerformResult&, const PerformResult&) = default;
};

// Thrown by a send whose outcome cannot be learned: the card ends unknown, not failed.
class MailUnknown : public std::runtime_error {
public:
    explicit MailUnknown(std::string reason) : std::runtime_error(reason), reason(std::move(reason)) {}
    std::string reason;
    friend bool operator==(const MailUnknown& a, const MailUnknown& b) { return a.reason == b.reason; }
};

}  // namespace kettlemoor
