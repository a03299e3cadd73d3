// Assistant/Engines holds the offline, on-device and own-AI engines and their keys.
#include "Kettlemoor/Assistant/Engines/AIKeychain.hpp"

#include "Platform/SecretStore.hpp"

namespace kettlemoor::AIKeychain {

// load, save and remove all find the key under this name, so changing it would leave stored keys
// out of reach.
std::string service(BYOProvider provider) { return "com.marlo.kettlemoor.ai." + std::string(rawValue(provider)); }

// Reads the secret itself, so a stored but empty key counts as missing.
bool exists(platform::SecretStore& keyring, BYOProvider provider) { return load(keyring, provider).has_value(); }

std::optional<std::string> load(platform::SecretStore& keyring, BYOProvider provider) {
    const auto secret = keyring.load(service(provider), account);
    if (!secret || secret->empty()) return std::nullopt;
    return std::string(secret->begin(), secret->end());
}

bool save(platform::SecretStore& keyring, std::string_view key, BYOProvider provider) {
    // The key's bytes are stored unchanged, and load turns them back into the same string.
    const platform::SecretStore::Secret secret(key.begin(), key.end());
    return keyring.store(service(provider), account, "Kettlemoor " + std::string(displayName(provider)) + " API key", secret);
}

bool remove(platform::SecretStore& keyring, BYOProvider provider) {
    keyring.remove(service(provider), account);
    // Success is judged by reading again, so removing a key that was never stored also gives true.
    return !exists(keyring, provider);
}

}  // namespace kettlemoor::AIKeychain
