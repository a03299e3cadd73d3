/*
 * Runs a mail conversation one command at a time: each gets a fresh tag, and untagged responses
 * are gathered until the line with that tag ends it. The greeting has to be read before the first
 * command, or it would be gathered among that command's responses. Login comes next, then opening
 * the inbox, and only then fetching by UID. Failures leave as IMAPError, whose kind separates
 * refused credentials from connection trouble and server refusals.
 */
#include "Kettlemoor/Mail/IMAP/IMAPSession.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>

#include "Kettlemoor/Mail/IMAP/IMAPError.hpp"
#include "Kettlemoor/Mail/IMAP/IMAPParse.hpp"

namespace kettlemoor {

namespace {

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The number after the first "[<code> " in the responses' texts, the first response that has one
// winning.
std::optional<std::int64_t> code(const std::vector<IMAPResponse>& responses, std::string_view name) {
    // The bracket and the trailing blank make the whole code match: with UIDNEXT, "* OK [UIDNEXT
    // 4392] next" gives 4392. A response whose number is unreadable or negative is passed over for
    // a later one.
    const std::string marker = "[" + std::string(name) + " ";
    for (const auto& response : responses) {
        const auto at = response.text.find(marker);
        if (at == std::string::npos) continue;
        const char* first = response.text.data() + at + marker.size();
        const char* last = response.text.data() + response.text.size();
        std::int64_t value = 0;
        const auto parsed = std::from_chars(first, last, value);
        if (parsed.ec == std::errc() && parsed.ptr != first && *first != '-') return value;
    }
    return std::nullopt;
}

}  // namespace

IMAPResponse IMAPSession::read() {
    for (;;) {
        // One chunk may hold several responses, so those already buffered are given out before
        // more is received; waiting first could block on a server that has nothing more to say.
        if (auto response = reader_.next()) return std::move(*response);
        // Reached only when no complete response is buffered, so the limit bears on a single
        // unfinished one, its earlier lines and literals included.
        if (reader_.pending().size() >= bufferLimit) throw IMAPError::server("response too large");
        const std::string chunk = t_.receive();
        if (chunk.empty()) throw IMAPError::network("connection closed");
        reader_.append(chunk);
    }
}

std::vector<IMAPResponse> IMAPSession::command(std::string_view text, bool login) { return run(text, login, nullptr); }

std::vector<IMAPResponse> IMAPSession::command(std::string_view text, const std::string& literal) {
    return run(text, false, &literal);
}

std::vector<IMAPResponse> IMAPSession::run(std::string_view text, bool login, const std::string* literal) {
    const std::string tag = "a" + std::to_string(++count_);
    t_.send(tag + " " + std::string(text) + "\r\n");
    std::vector<IMAPResponse> responses;
    for (;;) {
        IMAPResponse response = read();
        // The literal goes out only once the server asks for it with "+", and only once: with the
        // pointer cleared, a later "+" line is gathered like any other response.
        if (literal && startsWith(response.text, "+")) {
            t_.send(*literal + "\r\n");
            literal = nullptr;
            continue;
        }
        // The whole first word is compared, so "a1" does not end on a line tagged "a12". For "a3
        // OK done" the rest is "OK done".
        if (response.tag() == tag) {
            const std::string rest = response.text.size() > tag.size() ? response.text.substr(tag.size() + 1) : "";
            if (startsWith(rest, "OK")) return responses;
            if (login && startsWith(rest, "NO"))
                throw refusedLogin(rest) ? IMAPError::login(rest) : IMAPError::network(rest);
            throw IMAPError::server(rest);
        }
        // A BYE normally means the server is hanging up, so waiting for the tagged line would be
        // in vain. After LOGOUT it is the expected answer and the tagged line still follows.
        if (startsWith(response.text, "* BYE") && !startsWith(text, "LOGOUT")) throw IMAPError::network(response.text);
        responses.push_back(std::move(response));
    }
}

IMAPResponse IMAPSession::greeting() {
    IMAPResponse response = read();
    if (!startsWith(response.text, "* OK") && !startsWith(response.text, "* PREAUTH"))
        throw IMAPError::server(response.text);
    return response;
}

std::optional<std::string> IMAPSession::quoted(std::string_view value) {
    std::string out = "\"";
    for (const char c : value) {
        // Bytes of multi-byte UTF-8 sequences fall outside the range too.
        const auto byte = static_cast<unsigned char>(c);
        // CR and LF are among the refused bytes; inside a quoted string they would end the command
        // line early.
        if (byte < 32 || byte > 126) return std::nullopt;
        if (c == '\\' || c == '"') out.push_back('\\');
        out.push_back(c);
    }
    return out + "\"";
}

void IMAPSession::login(const std::string& user, const std::string& password) {
    const auto quotedUser = quoted(user);
    const auto quotedPassword = quoted(password);
    // Checked before anything is sent, so the connection is still usable after this failure.
    if (!quotedUser || !quotedPassword) throw IMAPError::login("unsupported characters");
    command("LOGIN " + *quotedUser + " " + *quotedPassword, true);
}

// Decides whether a NO to the login blames the credentials. Without a bracketed code it does; with
// one, only the three codes below count. "NO [AUTHENTICATIONFAILED] bad" becomes a login error,
// "NO [UNAVAILABLE] later" a network error.
bool IMAPSession::refusedLogin(std::string_view text) {
    const auto open = text.find('[');
    if (open == std::string_view::npos) return true;
    const auto close = text.find(']', open);
    if (close == std::string_view::npos) return true;
    std::string_view inside = text.substr(open + 1, close - open - 1);
    inside.remove_prefix(std::min(inside.find_first_not_of(' '), inside.size()));
    std::string word(inside.substr(0, inside.find(' ')));
    std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::toupper(c); });
    return word == "AUTHENTICATIONFAILED" || word == "AUTHORIZATIONFAILED" || word == "EXPIRED";
}

// EXAMINE opens the inbox read-only, unlike SELECT.
IMAPMailbox IMAPSession::examine() {
    const auto responses = command("EXAMINE INBOX");
    const auto validity = code(responses, "UIDVALIDITY");
    const auto next = code(responses, "UIDNEXT");
    if (!validity || !next) throw IMAPError::server("no UIDNEXT");
    return {*validity, *next};
}

std::vector<IMAPMail> IMAPSession::fetch(std::int64_t from, std::int64_t to) {
    // PEEK keeps the server from setting \Seen on the messages read here.
    const auto responses = command("UID FETCH " + std::to_string(from) + ":" + std::to_string(to) +
                                   " (UID FLAGS BODY.PEEK[HEADER.FIELDS (FROM SUBJECT DATE)])");
    std::map<std::int64_t, IMAPMail> byUID;
    for (const auto& response : responses) {
        auto mail = IMAPParse::mail(response);
        // Servers may mix in updates about other messages, so what is no full FETCH or lies
        // outside the range is dropped. With from above to, nothing passes.
        if (!mail || mail->uid < from || mail->uid > to) continue;
        // A UID answered twice keeps its last answer, and the map puts the result in ascending UID
        // order whatever order the server chose.
        byUID.insert_or_assign(mail->uid, std::move(*mail));
    }
    std::vector<IMAPMail> mails;
    mails.reserve(byUID.size());
    for (auto& [uid, mail] : byUID) mails.push_back(std::move(mail));
    return mails;
}

}  // namespace kettlemoor
