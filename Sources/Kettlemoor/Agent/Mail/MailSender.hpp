#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Kettlemoor/Agent/Center/AgentAction.hpp"
#include "Kettlemoor/Agent/Mail/SMTPSession.hpp"
#include "Kettlemoor/Mail/IMAP/IMAPTransport.hpp"
#include "Kettlemoor/Mail/MailAccount.hpp"

namespace kettlemoor {

// Sends one agent mail from the owner's own account straight over SMTP (TLS from the first byte,
// port 465) and, for Naver and Daum, keeps a copy in the account's Sent mailbox. Its two ways of
// opening a connection are fields so that a test can replace them.
struct MailSender {
    static constexpr int smtpPort = 465;

    // Opens a TLS connection to the SMTP server; fails with IMAPError.
    std::function<std::unique_ptr<IMAPTransport>(const std::string& host, int port)> connect;
    // Opens a TLS connection to the account's own IMAP server; fails with IMAPError.
    std::function<std::unique_ptr<IMAPTransport>(const MailAccount& account)> connectIMAP;

    // Connects through NWTransport: 60 seconds for the whole SMTP conversation, 30 for the copy.
    MailSender();

    // Checks the account and every address, builds the message and delivers it. messageID is the
    // UUID text the Message-ID is made of; inReplyTo the id of the mail answered. Never fails:
    // every failure is a result. Blocks the calling thread: run it on a worker.
    MailSendResult send(const MailDraft& draft, const MailAccount& from, const std::string& password,
                        const std::string& messageID, const std::optional<std::string>& inReplyTo, AgentDate now,
                        const std::optional<std::string>& fromName) const;

    // The account's sending address: its user when that holds "@", else the user at the
    // service's mail domain (at its own host for a custom account). The login never counts.
    static std::string address(const MailAccount& account);
    // The service's SMTP server; none for the services the program cannot send through.
    static std::optional<std::string_view> smtpServer(MailPreset preset);
    // The domain of the service's addresses; empty for custom.
    static std::string_view mailDomain(MailPreset preset);
};

}  // namespace kettlemoor
