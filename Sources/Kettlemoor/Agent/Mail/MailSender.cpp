/*
 * Sends a draft straight through the mail server of the owner's account. send() checks the account
 * and every address, builds the message, and only then connects and lets an SMTP session deliver
 * it. For two of the presets a mail that went out is also stored over IMAP, from the same text.
 * Both connections come from replaceable functions, which the constructor sets to real network
 * transports. A refused draft or a failed connection comes back as a result with a line for the
 * owner.
 */
#include "Kettlemoor/Agent/Mail/MailSender.hpp"

#include <chrono>

#include <unicode/timezone.h>

#include "Kettlemoor/Agent/Mail/MailMessage.hpp"
#include "Kettlemoor/Agent/Mail/SentCopy.hpp"
#include "Kettlemoor/Mail/NWTransport.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

namespace {

constexpr double smtpTimeout = 60;
constexpr double imapTimeout = 30;

MailSendResult failed(std::string message) { return {MailSendResult::Failed{std::move(message)}}; }

}  // namespace

MailSender::MailSender()
    : connect([](const std::string& host, int port) -> std::unique_ptr<IMAPTransport> {
          return NWTransport::open(host, port, smtpTimeout);
      }),
      connectIMAP([](const MailAccount& account) -> std::unique_ptr<IMAPTransport> {
          return NWTransport::open(account.host, account.port, imapTimeout);
      }) {}

// No server means that send() refuses the account before anything is built or connected.
std::optional<std::string_view> MailSender::smtpServer(MailPreset preset) {
    switch (preset) {
    case MailPreset::gmail: return "smtp.gmail.com";
    case MailPreset::naver: return "smtp.naver.com";
    case MailPreset::daum: return "smtp.daum.net";
    case MailPreset::icloud:
    case MailPreset::custom: return std::nullopt;
    }
    return std::nullopt;
}

std::string_view MailSender::mailDomain(MailPreset preset) {
    switch (preset) {
    case MailPreset::gmail: return "gmail.com";
    case MailPreset::naver: return "naver.com";
    case MailPreset::daum: return "daum.net";
    case MailPreset::icloud: return "icloud.com";
    case MailPreset::custom: return "";
    }
    return "";
}

std::string MailSender::address(const MailAccount& account) {
    // A user name that already holds an at sign is taken as the full address. Otherwise the
    // preset's domain is added, or for a custom account its host, so "kim" on the naver preset
    // gets naver.com.
    if (account.user.find('@') != std::string::npos) return account.user;
    const std::string_view domain = account.preset == MailPreset::custom ? account.host : mailDomain(account.preset);
    return account.user + "@" + std::string(domain);
}

MailSendResult MailSender::send(const MailDraft& draft, const MailAccount& from, const std::string& password,
                                const std::string& messageID, const std::optional<std::string>& inReplyTo,
                                AgentDate now, const std::optional<std::string>& fromName) const {
    const auto server = smtpServer(from.preset);
    if (!server) return failed(tessel::L("이 메일 계정은 앱에서 바로 보낼 수 없어요. 메일 앱에서 보내 주세요."));
    const std::string sender = address(from);
    std::vector<std::string> recipients;
    // Copy recipients join the same list, because the server delivers to the recipients named in
    // the session and not to those in the headers.
    for (const auto* list : {&draft.to, &draft.cc}) {
        for (const Recipient& recipient : *list) recipients.push_back(recipient.address);
    }
    // These checks must precede build(), which writes addresses into the headers unchanged, and
    // the connection, so that a bad address fails without any network traffic.
    if (!MailMessage::isPlainAddress(sender)) return failed(tessel::L("보내는 주소를 확인해 주세요."));
    if (draft.to.empty()) return failed(tessel::L("받는 주소를 확인해 주세요."));
    for (const std::string& recipient : recipients) {
        if (!MailMessage::isPlainAddress(recipient)) return failed(tessel::L("받는 주소를 확인해 주세요: %@", recipient));
    }

    // The parameter is only the seed; the full id with the sender's domain goes into the message
    // and the session alike.
    const std::string id = MailMessage::messageID(messageID, sender);
    const double date = std::chrono::duration<double>(now.time_since_epoch()).count();
    // createDefault() hands over ownership of the zone. The Date header thus shows the computer's
    // local time with its offset.
    const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
    const std::string message = MailMessage::build(
        {sender, fromName, draft.to, draft.cc, draft.subject, draft.body, id, inReplyTo, date}, *zone);

    std::unique_ptr<IMAPTransport> transport;
    try {
        transport = connect(std::string(*server), smtpPort);
    } catch (const std::exception&) {
        // No network, a TLS failure, the time limit: reported below like a missing connection.
    }
    if (!transport) return failed(tessel::L("메일 서버에 연결하지 못했어요. 인터넷 연결을 확인하고 다시 보내 주세요."));
    const MailSendResult result = SMTPSession(*transport).deliver(from.loginName(), password, sender, recipients, message, id);
    transport->close();

    // Appending waits for a confirmed Sent, so a refused mail leaves no copy in the mailbox.
    const bool keepsCopy = from.preset == MailPreset::naver || from.preset == MailPreset::daum;
    if (keepsCopy && std::holds_alternative<MailSendResult::Sent>(result.outcome)) {
        try {
            // A null connection skips the copy, and an exception is swallowed below. Neither
            // changes the result, since reporting failure for a delivered mail could make the
            // owner send it twice.
            if (const auto imap = connectIMAP(from)) SentCopy::append(*imap, from.loginName(), password, message);
        } catch (const std::exception&) {
            // The copy is a courtesy; the mail has gone out either way.
        }
    }
    return result;
}

}  // namespace kettlemoor
