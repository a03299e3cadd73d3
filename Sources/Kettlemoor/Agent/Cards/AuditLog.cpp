#include "Kettlemoor/Agent/Cards/AuditLog.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <system_error>

#include "Kettlemoor/Agent/Cards/AgentFolder.hpp"
#include "Kettlemoor/Agent/Cards/CardJSON.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {

namespace {

// One string written as JSON, with "/" escaped as "\/" (no other escape of a string holds a
// slash, so every slash in the dumped text is a literal one).
std::string jsonString(std::string_view text) {
    const std::string dumped = nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::string out;
    out.reserve(dumped.size());
    for (const char c : dumped) {
        if (c == '/') out += '\\';
        out += c;
    }
    return out;
}

// Sorted keys, compact, every value a string, one line feed at the end.
std::string line(const std::map<std::string, std::string>& entries) {
    std::string out = "{";
    for (const auto& [key, value] : entries) {
        if (out.size() > 1) out += ',';
        out += jsonString(key) + ':' + jsonString(value);
    }
    return out + "}\n";
}

void writeAll(int fd, std::string_view bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const auto n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        written += static_cast<std::size_t>(n);
    }
}

}  // namespace

AuditLog::AuditLog(std::filesystem::path url, std::uintmax_t maxBytes) : url_(std::move(url)), maxBytes_(maxBytes) {}

void AuditLog::append(const FrozenAction& card, std::string_view state, std::string_view summary,
                      const std::optional<std::string>& undoID, AgentDate now) const {
    std::map<std::string, std::string> entries{
        {"time", cardjson::dateText(now)},
        {"id", card.id},
        {"type", std::string(rawValue(card.action.type()))},
        {"origin", std::string(originName(card.origin))},
        {"tier", std::string(tierName(card.decision.tier))},
        {"state", std::string(state)},
        {"summary", card.action.outboundTexts().empty() ? std::string(summary) : domains(card.action)},
    };
    if (undoID) entries["undo"] = *undoID;
    const std::string bytes = line(entries);

    makePrivateFolder(url_.parent_path());
    std::error_code error;
    const auto size = std::filesystem::file_size(url_, error);
    if (!error && size > 0 && size + bytes.size() > maxBytes_) {
        auto old = url_;
        old += ".1";
        std::filesystem::remove(old, error);
        std::filesystem::rename(url_, old, error);
    }
    const int fd = ::open(url_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;
    writeAll(fd, bytes);
    ::close(fd);
}

std::string AuditLog::domains(const AgentAction& action) {
    std::vector<std::string> found;
    for (const auto& recipient : action.recipients()) {
        // The last piece between at signs, empty pieces dropped: "a@b@" gives "b".
        const auto& address = recipient.address;
        const auto last = address.find_last_not_of('@');
        if (last == std::string::npos) continue;
        const auto at = address.rfind('@', last);
        const auto first = at == std::string::npos ? 0 : at + 1;
        const auto domain = tessel::text::lowered(std::string_view(address).substr(first, last + 1 - first));
        if (!domain.empty() && std::find(found.begin(), found.end(), domain) == found.end()) found.push_back(domain);
    }
    if (found.empty()) return "";
    std::string out = "to: ";
    for (std::size_t i = 0; i < found.size(); ++i) out += (i ? ", " : "") + found[i];
    return out;
}

}  // namespace kettlemoor
