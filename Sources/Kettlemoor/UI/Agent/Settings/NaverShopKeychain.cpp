#include "Kettlemoor/UI/Agent/Settings/NaverShopKeychain.hpp"

#include <string>

#include "Platform/SecretStore.hpp"

namespace kettlemoor::NaverShopKeychain {

namespace {

bool replace(platform::SecretStore& keyring, std::string_view account, std::string_view text) {
    keyring.remove(service, account);
    const std::string label = "브램블윅 네이버 검색 API " + std::string(account);
    return keyring.store(service, account, label, platform::SecretStore::Secret(text.begin(), text.end()));
}

}  // namespace

bool exists(platform::SecretStore& keyring) { return keyring.load(service, secretAccount).has_value(); }

bool save(platform::SecretStore& keyring, std::string_view id, std::string_view secret) {
    return replace(keyring, idAccount, id) && replace(keyring, secretAccount, secret);
}

}  // namespace kettlemoor::NaverShopKeychain
