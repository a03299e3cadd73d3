#include "Kettlemoor/Mail/MailKeychain.hpp"

#include "Kettlemoor/Assistant/Prompt/TextMatch.hpp"
#include "TesselCore/Text/Text.hpp"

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

bool remove(const MailAccount& account, platform::SecretStore& keyring) {
    // A keyring that cannot be used deletes nothing; otherwise the item read back tells whether
    // it went, for the keyring reports nothing of a delete.
    if (!keyring.available()) return false;
    keyring.remove(service(account), attribute(account));
    return !keyring.load(service(account), attribute(account)).has_value();
}

}  // namespace kettlemoor::MailKeychain
