#include "Kettlemoor/Agent/Shop/NaverShopKeychain.hpp"

#include <string>

#include "Platform/SecretStore.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor::NaverShopKeychain {

namespace {

// The keyring replaces the item only once the new value is written, so a refusal loses nothing.
bool write(platform::SecretStore& keyring, std::string_view account, const platform::SecretStore::Secret& value) {
    const std::string label = "브램블윅 네이버 검색 API " + std::string(account);
    return keyring.store(service, account, label, value);
}

platform::SecretStore::Secret bytes(std::string_view text) { return {text.begin(), text.end()}; }

// An account's text; none when it is missing, empty or not UTF-8.
std::optional<std::string> text(platform::SecretStore& keyring, std::string_view account) {
    const auto stored = keyring.load(service, account);
    if (!stored || stored->empty()) return std::nullopt;
    std::string value(stored->begin(), stored->end());
    if (tessel::text::decodeUTF8(value) != value) return std::nullopt;
    return value;
}

}  // namespace

bool exists(platform::SecretStore& keyring) { return keyring.load(service, secretAccount).has_value(); }

std::optional<NaverShopCredentials> load(platform::SecretStore& keyring) {
    auto id = text(keyring, idAccount);
    auto secret = text(keyring, secretAccount);
    if (!id || !secret) return std::nullopt;
    return NaverShopCredentials{std::move(*id), std::move(*secret)};
}

bool save(platform::SecretStore& keyring, std::string_view id, std::string_view secret) {
    const auto oldID = keyring.load(service, idAccount);
    if (!write(keyring, idAccount, bytes(id))) return false;
    if (write(keyring, secretAccount, bytes(secret))) return true;
    // The secret was refused: the old id goes back beside the old secret.
    if (oldID) {
        write(keyring, idAccount, *oldID);
    } else {
        keyring.remove(service, idAccount);
    }
    return false;
}

}  // namespace kettlemoor::NaverShopKeychain
