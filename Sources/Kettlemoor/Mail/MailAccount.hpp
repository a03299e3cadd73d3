#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Mail/MailPreset.hpp"

namespace kettlemoor {

// One of the user's IMAP accounts. Its password lives in the keyring (MailKeychain), never here.
struct MailAccount {
    MailPreset preset = MailPreset::custom;
    std::string host;  // trimmed, lower case
    int port = 993;    // IMAP over TLS, 1...65,535
    std::string user;  // as typed, trimmed
    bool on = true;    // mail of an account that is off is never said
    // Sent at login instead of user: set when the server refused user and took the part before "@".
    std::optional<std::string> login;

    friend bool operator==(const MailAccount&, const MailAccount&) = default;

    // The account's identity: lower-case user, "@", lower-case host.
    std::string id() const;
    // The name the login sends.
    const std::string& loginName() const { return login ? *login : user; }

    // The stored list: a JSON array of {"preset", "host", "port", "user", "on"[, "login"]}.
    static std::string encode(const std::vector<MailAccount>& accounts);
    // None when the text is no such array or any one object in it cannot be read.
    static std::optional<std::vector<MailAccount>> decode(std::string_view json);
};

}  // namespace kettlemoor
