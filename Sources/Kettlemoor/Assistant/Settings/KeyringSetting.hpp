#pragma once

#include <string>

#include "Platform/SecretStore.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

// A text setting kept in the keyring rather than in the settings store, as UTF-8 bytes under a
// service and an account. Read once when made (a missing or unreadable item reads as empty) and
// written on every assignment, announcing the change first; empty text deletes the item. The
// value is never written anywhere else.
class KeyringSetting {
public:
    KeyringSetting(platform::SecretStore& keyring, std::string service, std::string account, std::string label,
                   platform::Signal<>& willChange);
    KeyringSetting(const KeyringSetting&) = delete;
    KeyringSetting& operator=(const KeyringSetting&) = delete;

    const std::string& get() const { return value_; }
    const std::string& account() const { return account_; }

    // Keeps the value for this run even when the keyring refuses it.
    void set(std::string value);

private:
    platform::SecretStore& keyring_;
    std::string service_;
    std::string account_;
    std::string label_;
    platform::Signal<>& willChange_;
    std::string value_;
};

}  // namespace kettlemoor
