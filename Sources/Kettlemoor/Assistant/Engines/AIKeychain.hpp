#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Kettlemoor/Assistant/Engines/BYOSettings.hpp"

namespace platform {
class SecretStore;
}

// The API keys of the user's AI providers in the desktop keyring: one secret per provider under
// the service "com.marlo.kettlemoor.ai." + the provider's raw value and the account "api-key",
// held as UTF-8 text. Keys are never written anywhere else, shown or logged.
namespace kettlemoor::AIKeychain {

inline constexpr std::string_view account = "api-key";

std::string service(BYOProvider provider);

bool exists(platform::SecretStore& keyring, BYOProvider provider);
// None when no key is stored, it is empty, or the keyring cannot be read.
std::optional<std::string> load(platform::SecretStore& keyring, BYOProvider provider);
// Replaces the provider's key; false when the keyring cannot be reached or refuses.
bool save(platform::SecretStore& keyring, std::string_view key, BYOProvider provider);
// Deletes the provider's key; false when a key can still be read afterwards.
bool remove(platform::SecretStore& keyring, BYOProvider provider);

}  // namespace kettlemoor::AIKeychain
