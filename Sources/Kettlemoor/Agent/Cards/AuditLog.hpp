#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "Kettlemoor/Agent/Cards/FrozenAction.hpp"

namespace kettlemoor {

// The agent's record of what happened to every card: one JSON object per line in actions.jsonl,
// appended, never rewritten. When a line would take the file past maxBytes the file becomes
// actions.jsonl.1 (replacing the one before) and the line starts a new file. For a card whose
// act sends text to someone, a line names only the recipients' domains, never the text.
class AuditLog final {
public:
    static constexpr std::uintmax_t defaultMaxBytes = 1'000'000;

    explicit AuditLog(std::filesystem::path url, std::uintmax_t maxBytes = defaultMaxBytes);

    const std::filesystem::path& url() const { return url_; }
    std::uintmax_t maxBytes() const { return maxBytes_; }

    // Writes one line for the card; a line that cannot be written is lost, never reported, and
    // never stops the act it records. The folder is made (private) when missing.
    void append(const FrozenAction& card, std::string_view state, std::string_view summary,
                const std::optional<std::string>& undoID, AgentDate now) const;

    // "to: " and the recipients' domains (lower case, each once, in the order met), or "" when
    // the act has no recipients.
    static std::string domains(const AgentAction& action);

private:
    std::filesystem::path url_;
    std::uintmax_t maxBytes_;
};

}  // namespace kettlemoor
