#include "Kettlemoor/Agent/Mail/SentCopy.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "Kettlemoor/Mail/IMAP/IMAPError.hpp"
#include "Kettlemoor/Mail/IMAP/IMAPSession.hpp"

namespace kettlemoor::SentCopy {

namespace {

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool printable(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

bool copy(IMAPTransport& transport, const std::string& user, const std::string& password, const std::string& message) {
    IMAPSession session(transport);
    if (!startsWith(session.greeting().text, "* OK")) return false;
    session.login(user, password);
    const auto folder = sentFolder(session.command(R"(LIST "" "*")"));
    if (!folder || !printable(*folder)) return false;
    session.command("APPEND " + *IMAPSession::quoted(*folder) + " (\\Seen) {" + std::to_string(message.size()) + "}",
                    message);
    try {
        session.command("LOGOUT");
    } catch (const IMAPError&) {
        // The copy is in; how the server says goodbye does not matter.
    }
    return true;
}

// The length of "* LIST (<attributes>) <delimiter> " at the start of the line, or none: the
// attributes hold no ")", the delimiter is NIL or a quoted string with backslash escapes.
std::optional<std::size_t> listPrefix(std::string_view text) {
    constexpr std::string_view head = "* LIST (";
    if (!startsWith(text, head)) return std::nullopt;
    std::size_t at = text.find(')', head.size());
    if (at == std::string_view::npos || at + 1 >= text.size() || text[at + 1] != ' ') return std::nullopt;
    at += 2;
    if (startsWith(text.substr(at), "NIL")) {
        at += 3;
    } else if (at < text.size() && text[at] == '"') {
        for (++at;; ++at) {
            if (at >= text.size()) return std::nullopt;
            if (text[at] == '"') break;
            if (text[at] == '\\') {
                if (at + 1 >= text.size() || text[at + 1] == '\n' || text[at + 1] == '\r') return std::nullopt;
                ++at;
            }
        }
        ++at;
    } else {
        return std::nullopt;
    }
    if (at >= text.size() || text[at] != ' ') return std::nullopt;
    return at + 1;
}

std::string replaced(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, from.size(), to);
    return text;
}

// The mailbox name of a LIST line after its prefix; none for a literal or an unquoted name
// with a space.
std::optional<std::string> mailboxName(std::string_view rest) {
    if (rest.size() > 1 && rest.front() == '"' && rest.back() == '"') {
        return replaced(replaced(std::string(rest.substr(1, rest.size() - 2)), "\\\"", "\""), "\\\\", "\\");
    }
    if (rest.find(' ') != std::string_view::npos || (!rest.empty() && rest.back() == '}')) return std::nullopt;
    return std::string(rest);
}

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

bool append(IMAPTransport& transport, const std::string& user, const std::string& password,
            const std::string& message) {
    bool stored = false;
    try {
        stored = copy(transport, user, password, message);
    } catch (const std::exception&) {
        // A refused command, a dropped connection or a response too large: no copy.
    }
    transport.close();
    return stored;
}

std::optional<std::string> sentFolder(const std::vector<IMAPResponse>& responses) {
    static constexpr std::array<std::string_view, 4> fallbackNames = {"sent messages", "sent", "sent items", "sent mail"};
    std::optional<std::string> fallback;
    for (const IMAPResponse& response : responses) {
        const std::string_view text = response.text;
        const auto prefix = listPrefix(text);
        if (!prefix) continue;
        auto name = mailboxName(text.substr(*prefix));
        if (!name) continue;
        if (text.substr(0, *prefix).find("\\Sent") != std::string_view::npos) return name;
        if (!fallback && std::find(fallbackNames.begin(), fallbackNames.end(), lowered(*name)) != fallbackNames.end()) {
            fallback = std::move(name);
        }
    }
    return fallback;
}

}  // namespace kettlemoor::SentCopy
