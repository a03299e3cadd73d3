#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

// Generic secrets in a keyring, each named by a service and an account, with a label the
// keyring's own tools show.
class SecretStore {
public:
    using Secret = std::vector<std::uint8_t>;

    virtual ~SecretStore() = default;

    // None when there is no such item or the keyring cannot be reached.
    virtual std::optional<Secret> load(std::string_view service, std::string_view account) = 0;
    // Replaces every item of (service, account) by one holding the value; false when the keyring
    // cannot be reached or refuses.
    virtual bool store(std::string_view service, std::string_view account, std::string_view label,
                       const Secret& value) = 0;
    virtual void remove(std::string_view service, std::string_view account) = 0;

    // The desktop's keyring: the Secret Service on the session bus (GNOME Keyring, KWallet).
    static SecretStore& desktop();
};

}  // namespace platform
