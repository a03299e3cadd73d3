#include "Kettlemoor/Agent/Reads/MailRead.hpp"

#include <algorithm>

#include "Kettlemoor/Agent/Center/AgentTexts.hpp"
#include "Kettlemoor/Assistant/Prompt/TextMatch.hpp"
#include "Kettlemoor/Mail/IMAP/IMAPParse.hpp"
#include "Kettlemoor/Mail/MIMEText.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor::MailRead {

namespace {

bool printableASCII(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 32 && c <= 126; });
}

std::string quoted(std::string_view text) {
    std::string escaped = textmatch::replacingAll(std::string(text), "\\", "\\\\");
    escaped = textmatch::replacingAll(std::move(escaped), "\"", "\\\"");
    return "\"" + escaped + "\"";
}

const textmatch::Pattern& fetchLine() {
    static const textmatch::Pattern pattern(R"(^\* \d+ FETCH )");
    return pattern;
}

}  // namespace

std::string searchArgs(std::string_view query) {
    if (printableASCII(query)) {
        const auto word = quoted(query);
        return "OR SUBJECT " + word + " FROM " + word;
    }
    const auto literal = "{" + std::to_string(query.size()) + "}\r\n" + std::string(query);
    return "CHARSET UTF-8 OR SUBJECT " + literal + " FROM " + literal;
}

std::vector<IMAPMail> search(IMAPSession& session, std::string_view query) {
    std::vector<std::int64_t> uids;
    for (const auto& response : session.command("UID SEARCH " + searchArgs(query))) {
        if (!response.text.starts_with("* SEARCH")) continue;
        std::string_view rest = std::string_view(response.text).substr(8);
        while (!rest.empty()) {
            const auto space = rest.find(' ');
            if (const auto uid = AgentTexts::wholeNumber(rest.substr(0, space))) uids.push_back(*uid);
            rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
        }
    }
    if (uids.empty()) return {};
    std::sort(uids.begin(), uids.end());
    if (uids.size() > maxHits) uids.erase(uids.begin(), uids.end() - maxHits);
    std::string set;
    for (const auto uid : uids) set += (set.empty() ? "" : ",") + std::to_string(uid);
    std::vector<IMAPMail> mails;
    for (const auto& response : session.command("UID FETCH " + set + " (UID BODY.PEEK[HEADER.FIELDS (FROM SUBJECT DATE)])"))
        if (auto mail = IMAPParse::mail(response)) mails.push_back(std::move(*mail));
    return mails;
}

std::optional<Mail> read(IMAPSession& session, std::int64_t uid) {
    const auto responses = session.command(
        "UID FETCH " + std::to_string(uid) +
        " (UID BODY.PEEK[HEADER.FIELDS (FROM SUBJECT DATE CONTENT-TYPE CONTENT-TRANSFER-ENCODING)] BODY.PEEK[TEXT]<0." +
        std::to_string(maxBodyOctets) + ">)");
    const auto usable = std::find_if(responses.begin(), responses.end(), [](const IMAPResponse& response) {
        return response.literals.size() >= 2 && fetchLine().found(response.text);
    });
    if (usable == responses.end()) return std::nullopt;
    const auto headerAt = usable->text.find("HEADER.FIELDS");
    const auto bodyAt = usable->text.find("BODY[TEXT]");
    if (headerAt == std::string::npos || bodyAt == std::string::npos) return std::nullopt;
    const bool headerFirst = headerAt < bodyAt;
    const auto& block = usable->literals[headerFirst ? 0 : 1];
    const auto& body = usable->literals[headerFirst ? 1 : 0];

    const auto headers = IMAPParse::headers(block);
    const auto value = [&](const char* name) -> std::optional<std::string> {
        const auto found = headers.find(name);
        if (found == headers.end()) return std::nullopt;
        return found->second;
    };
    Mail mail;
    mail.sender = IMAPParse::sender(value("from").value_or(""));
    mail.subject = value("subject").value_or("");
    if (const auto date = value("date")) mail.date = IMAPParse::date(*date);
    mail.text = tessel::text::prefix(MIMEText::extract(headers, body), maxTextCharacters);
    return mail;
}

}  // namespace kettlemoor::MailRead
