#include "Kettlemoor/Mail/MailKeychain.hpp"

#include "Kettlemoor/Assistant/Prompt/TextMatch.hpp"
#include "TesselCore/Text.hpp"

namespace kettlemoor::MailKeychain {

std::string service(const MailAccount& account) { return std::string(prefix) + textmatch::lower(account.user); }

std::string attribute(const MailAccount& account) { return textmatch::lower(account.host); }

std::optional<std::string> load(const MailAccount& account, platform::SecretStore& keyring) {
    const auto secret = keyring.load(service(account), attribute(account));
    if (!secret) return std::nullopt;
    std::string password(secret->begin(), secret->end());
    // A secret that is not UTF-8 is no password this program stored.
    if (tessel::text::decodeUTF8(password) != password) return std::nullopt;
    return password;
}

bool save(std::string_view password, const MailAccount& account, platform::SecretStore& keyring) {
    const platform::SecretStore::Secret secret(password.begin(), password.end());
    return keyring.store(service(account), attribute(account), "브램블윅 메일 (" + account.user + ")", secret);
}

void remove(const MailAccount& account, platform::SecretStore& keyring) {
    keyring.remove(service(account), attribute(account));
}

}  // namespace kettlemoor::MailKeychain
