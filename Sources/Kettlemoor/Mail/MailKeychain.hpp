#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Kettlemoor/Mail/MailAccount.hpp"
#include "Platform/SecretStore.hpp"

// The app passwords of the mail accounts in the desktop keyring: one secret per account under the
// service prefix + lower-case user and the account attribute lower-case host (the login name
// plays no part), held as UTF-8 text. Passwords are never written anywhere else, shown or logged.
namespace kettlemoor::MailKeychain {

inline constexpr std::string_view prefix = "com.marlo.kettlemoor.mail.";

std::string service(const MailAccount& account);
std::string attribute(const MailAccount& account);

// None when there is no item, it is not UTF-8, or the keyring cannot be read.
std::optional<std::string> load(const MailAccount& account,
                                platform::SecretStore& keyring = platform::SecretStore::desktop());
// Replaces the account's item; false when the keyring cannot be reached or refuses.
bool save(std::string_view password, const MailAccount& account,
          platform::SecretStore& keyring = platform::SecretStore::desktop());
// Deletes the account's item, if any; false when the keyring cannot be used or still holds it.
bool remove(const MailAccount& account, platform::SecretStore& keyring = platform::SecretStore::desktop());

}  // namespace kettlemoor::MailKeychain
